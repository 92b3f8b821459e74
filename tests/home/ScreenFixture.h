#pragma once
// A play scene's screens over a level controller with no level built: "Home" and a bare
// "Game" screen, the pause, settings and rating pop-ups, a bare booster selection, the input
// shield and the screen manager started as the game starts it. The wall clock is set, links
// are recorded; the tests read what the screens did to the level controller.
#include <memory>

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "platform/headless/RecordingUrlOpener.h"
#include "gameplay/GameManager.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateSetting.h"
#include "presentation/UiFactory.h"
#include "services/AppEnvironment.h"
#include "support/ScenePlayer.h"

namespace pl::test {

class ScreenFixture : public ::testing::Test, protected ScenePlayer {
protected:
    static constexpr float kFrame = 1.0f / 60;

    ScreenFixture() : ScenePlayer([this]() -> Scene& { return *scene; }, kFrame) { Reset(); }

    // A fresh scene over an empty profile.
    void Reset() {
        scene.reset();
        store = std::make_unique<MemoryPreferenceStore>();
        scene = std::make_unique<Scene>(
            SceneDef{.log = &log, .audio = &audio, .store = store.get(), .haptics = &haptics, .urls = &links, .assetRoot = PL_ASSET_DIR});
        scene->Wall().Set(1'767'225'600'000);  // 2026-01-01T00:00:00Z
    }

    // Builds the screens and starts the manager; a test first writes the profile it needs.
    void Start() {
        home = &StateHome::Create(*scene);
        game = &UiFactory::ScreenRoot(*scene, "Game", 0).AddComponent<GameState>();
        pause = &StatePause::Create(*scene);
        setting = &StateSetting::Create(*scene);
        rating = &StateRating::Create(*scene);
        selection = &StateBoosterSelection::BuildLayout(*scene, 100);
        GameObject& shieldRoot = UiFactory::ScreenRoot(*scene, "Shield", 1000);
        auto& shield = UiFactory::Stretch(shieldRoot, "Catcher").AddComponent<TouchCatcher>();

        StateManager& m = Manager();
        m.states = {home, game};
        m.popups = {pause, setting, rating, selection};
        m.Shield = &shield;
        m.StateHome = home;
        m.StateBoosterSelection = selection;
        m.Init();
        scene->Tick(kFrame);
    }

    StateManager& Manager() { return StateManager::I(); }
    GameManager& Level() { return GameManager::I(); }
    bool LevelStarted() { return Level().IsStarted(); }
    // Opens a pop-up and lets its opening end.
    void Open(const std::string& name) {
        Manager().LoadPopup(name);
        scene->AdvanceSeconds(0.5f);
    }

    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice audio{log};
    std::unique_ptr<MemoryPreferenceStore> store;
    RecordingUrlOpener links;
    HeadlessHapticDevice haptics;
    std::unique_ptr<Scene> scene;
    StateHome* home = nullptr;
    GameState* game = nullptr;
    StatePause* pause = nullptr;
    StateSetting* setting = nullptr;
    StateRating* rating = nullptr;
    StateBoosterSelection* selection = nullptr;
};

}  // namespace pl::test
