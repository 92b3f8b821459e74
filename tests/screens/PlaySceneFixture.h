#pragma once
// The whole play scene with the house video network, pressed through the pointer routing
// as a finger would; for the coin shop and the time-up pop-up.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/PlaySceneBuilder.h"
#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "platform/WallClock.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventLog.h"
#include "services/HouseVideoNetwork.h"
#include "services/RemoteConfigMgr.h"
#include "support/GameSceneDef.h"

namespace pl::test {

class PlaySceneFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64;

    void Build(const std::map<std::string, int>& profile = {}) {
        for (const auto& [key, value] : profile) store.SetInt(key, value);
        scene.Wall().Set(kNoon);
        PlaySceneBuilder::Build(scene, PlaySceneDef{.houseVideos = network});
        Seconds(0.5f);
    }
    // Straight into play, settled, the clock running.
    void Play(int level) {
        PlaySceneBuilder::StartLevel(scene, level);
        Seconds(4);
    }
    // The clock runs out as it does in play.
    void RunClockOut() {
        GameManager::I().ClockController->SetRemainTime(0.5f);
        Seconds(1);
        Seconds(0.6f);  // the pop-up's opening
    }
    void Video(bool available) {
        network->ForceAvailable(available);
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }

    GameObject& At(const std::string& path) {
        GameObject* go = scene.FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    bool Active(const std::string& path) {
        GameObject* go = scene.FindPath(path);
        return go && go->ActiveInHierarchy();
    }
    Button& ButtonAt(const std::string& path) { return *At(path).GetComponent<Button>(); }
    std::string Text(const std::string& path) {
        GameObject* go = scene.FindPath(path);
        const UiText* text = go ? go->GetComponent<UiText>() : nullptr;
        return text ? text->text : "<none>";
    }
    // A finger down and up on the element's centre, one frame each.
    void Tap(const std::string& path) {
        const RectTransform* rect = At(path).GetComponent<RectTransform>();
        const Vec2 at = rect ? rect->ScreenRect().Center() : Vec2{0, 0};
        scene.GetInput().FeedPointer(PointerPhase::Down, at);
        Frames(1);
        scene.GetInput().FeedPointer(PointerPhase::Up, at);
        Frames(1);
    }
    std::string Top() {
        const auto& open = StateManager::I().ShowingPopups();
        return open.empty() ? "" : open.back()->Name();
    }
    bool PopupOpen(const std::string& name) {
        for (GameState* s : StateManager::I().ShowingPopups()) {
            if (s && s->Name() == name) return true;
        }
        return false;
    }
    // A general event reaches the social-network service, a limited one the attribution one.
    int General(const char* name) { return AnalyticsEventLog::I().Count(AnalyticsEventLog::kSocial, name); }
    int Limited(const char* name) { return AnalyticsEventLog::I().Count(AnalyticsEventLog::kAttribution, name); }
    bool WasPlayed(const std::string& name) const {
        for (const PlayedSound& p : audio.Played()) {
            if (p.name == name) return true;
        }
        return false;
    }

    // 2026-12-22 12:00:00 UTC.
    static constexpr int64_t kNoon = 1797940800000;
    static constexpr int64_t kHour = 3600 * 1000;

    Log log;
    MemoryPreferenceStore store;
    HeadlessHapticDevice haptics;
    HeadlessAudioDevice audio{log};
    std::shared_ptr<HouseVideoNetwork> network = std::make_shared<HouseVideoNetwork>(
        HouseVideoNetworkDef{.videoSeconds = 15, .loadSeconds = 0.2f, .reloadSeconds = 1, .endCardSeconds = 2});
    Scene scene{test::GameSceneDef(log, audio, store, haptics, 5)};
};

}  // namespace pl::test
