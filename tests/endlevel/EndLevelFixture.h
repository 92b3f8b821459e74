#pragma once
// The play scene's screens as the game builds them, over a level controller with no level
// built, on the game screen as a level ends: the profile in memory, the generated assets
// (sounds, the pack templates). The pop-ups' buttons are pressed through the pointer
// routing; the tests read what the pop-ups did to the screens and to the level controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PlaySceneBuilder.h"
#include "gameplay/GameManager.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateClear.h"
#include "screens/StateFail.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateStarMultiple.h"
#include "services/AnalyticsEventLog.h"
#include "services/NoInternetController.h"
#include "support/ScenePlayer.h"

namespace pl::test {

class EndLevelFixture : public ::testing::Test, protected ScenePlayer {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // `withLevel`: the whole play scene, so that a win can be of a level started as the game
    // starts one; otherwise the screens alone over a bare level controller.
    explicit EndLevelFixture(bool withLevel = false)
        : ScenePlayer([this]() -> Scene& { return scene; }, kFrame), withLevel_(withLevel) {
        if (withLevel) {
            PlaySceneBuilder::Build(scene);
            manager = &StateManager::I();
        } else {
            manager = &ScreensBuilder::Build(scene);
        }
        clear = &Popup<StateClear>("Clear");
        fail = &Popup<StateFail>("Fail");
        multiple = &Popup<StateStarMultiple>("StarMultiple");
        packProgress = &Popup<StateNewPackProgress>("NewPackProgress");
        newPack = &Popup<StateNewPack>("NewPack");
        // The pop-ups come at the end of a level: the game screen is up.
        manager->LoadState("Game");
        Tick(0.35f);
        capture.Clear();
    }

    template <class T>
    T& Popup(std::string_view name) {
        GameState* popup = manager->FindPopupByName(name);
        EXPECT_NE(popup, nullptr) << name;
        return static_cast<T&>(*popup);
    }

    void Tick(float seconds) { scene.AdvanceSeconds(seconds); }
    void SetStars(int stars) { manager->StateGame->StarCount = stars; }
    // The profile as the win sequence leaves it: the level advanced past the one just won.
    // With the level built, that level is started first, as the game starts it, so that the
    // level controller names it too (the rating offer and the pack unlock read it there).
    void WinLevel(int justWon) {
        if (withLevel_) PlaySceneBuilder::StartLevel(scene, justWon);
        GameData::SetInt("level", justWon + 1);
    }

    std::vector<std::string> PlayedSounds() const {
        std::vector<std::string> names;
        for (const Ref<GameObject>& sfx : AudioSystem::I().sfxs()) {
            if (sfx) names.push_back(sfx->Name());
        }
        return names;
    }
    int Logged(std::string_view text) const {
        int n = 0;
        for (const LogLine& line : capture.Lines()) n += line.text == text;
        return n;
    }
    AnalyticsEventLog& Events() { return scene.PlainSingleton<AnalyticsEventLog>(); }
    // Every level start reports the connectivity it started with, once.
    int LevelStarts() {
        return Events().Count(AnalyticsEventLog::kApp, NoInternetController::kPlayWithInternet) +
               Events().Count(AnalyticsEventLog::kApp, NoInternetController::kPlayWithoutInternet);
    }
    bool HomeShown() { return manager->FindStateByName("Home")->IsShown(); }

    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice audio{log};
    MemoryPreferenceStore store;
    // With the game's physics, so that a pack's objects shown on their stands would fall off
    // them if they kept their bodies.
    Scene scene{SceneDef{.log = &log,
                         .audio = &audio,
                         .store = &store,
                         .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                         .assetRoot = PL_ASSET_DIR}};
    StateManager* manager = nullptr;
    StateClear* clear = nullptr;
    StateFail* fail = nullptr;
    StateStarMultiple* multiple = nullptr;
    StateNewPackProgress* packProgress = nullptr;
    StateNewPack* newPack = nullptr;

private:
    bool withLevel_ = false;
};

}  // namespace pl::test
