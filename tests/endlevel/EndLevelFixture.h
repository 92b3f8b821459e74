#pragma once
// A play scene cut down to what the end-of-level pop-ups touch: the profile in memory, the
// generated assets (sounds, the pack templates), the five pop-ups built by their Create, a
// stand-in "Rating", the game screen holding the level's stars and booster selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "screens/StateStarMultiple.h"
#include "services/AnalyticsEventLog.h"

namespace pl::test {

class EndLevelFixture : public ::testing::Test {
protected:
    EndLevelFixture() {
        manager = &StateManager::I();
        GameObject& shield = scene.CreateObject("Shield");
        manager->Shield = shield.AddComponent<TouchCatcher>();
        manager->DisableShield();
        GameObject& game = scene.CreateObject("Game");
        game.AddComponent<Canvas>();
        manager->StateGame = game.AddComponent<StateGame>();
        GameObject& select = scene.CreateObject("StateBoosterSelect");
        select.AddComponent<Canvas>();
        manager->StateBoosterSelection = select.AddComponent<StateBoosterSelection>();
        GameObject& rating = scene.CreateObject("Rating");
        rating.AddComponent<Canvas>();

        clear = &StateClear::Create(scene);
        fail = &StateFail::Create(scene);
        multiple = &StateStarMultiple::Create(scene);
        packProgress = &StateNewPackProgress::Create(scene);
        newPack = &StateNewPack::Create(scene);
        manager->popups = {clear, fail, multiple, packProgress, newPack, &rating.AddComponent<GameState>(),
                           manager->StateBoosterSelection.Get()};
        for (const Ref<GameState>& p : manager->popups) {
            p->Init();
            p->GetCanvas()->SetEnabled(false);
        }
    }

    void Tick(float seconds) { scene.AdvanceSeconds(seconds); }
    void SetStars(int stars) { manager->StateGame->StarCount = stars; }
    // The profile as the win sequence leaves it: the level advanced past the one just won.
    void WinLevel(int justWon) {
        GameManager::I().currentLevel = justWon;
        GameData::SetInt("level", justWon + 1);
    }

    std::vector<std::string> OpenPopups() const {
        std::vector<std::string> names;
        for (GameState* p : manager->ShowingPopups()) names.push_back(p->Name());
        return names;
    }
    std::string Top() const {
        auto open = manager->ShowingPopups();
        return open.empty() ? std::string() : open.back()->Name();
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
};

}  // namespace pl::test
