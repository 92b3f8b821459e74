#pragma once
// Every screen and pop-up built into a game scene by ScreensBuilder, over the real level
// controller with no level built: the tests read what the screens did to it.
#include <string>
#include <vector>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Canvas.h"
#include "screens/GameState.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "support/GameSceneFixture.h"

namespace pl::test {

class ScreensFixture : public GameSceneFixture {
protected:
    ScreensFixture() { ScreensBuilder::Build(*scene); }

    StateManager& Manager() { return StateManager::I(); }
    StateGame& Game() { return *StateManager::I().StateGame; }
    GameManager& Level() { return GameManager::I(); }

    // A clock for the level controller, as the play scene gives it one.
    ClockController& AddClock() {
        ClockController& clock = scene->CreateObject("Clock").AddComponent<ClockController>();
        GameManager::I().ClockController = clock;
        return clock;
    }

    // The Magnet model with its poles, for a level started with the Magnet.
    void AddMagnet() {
        GameObject& magnet = scene->CreateObject("Magnet");
        Level().Magnet = magnet;
        Level().LeftMagnet = scene->CreateObject("LeftMagnet", &magnet.transform());
        Level().RightMagnet = scene->CreateObject("RightMagnet", &magnet.transform());
        magnet.SetActive(false);
    }

    GameState& Screen(const std::string& name) {
        GameState* s = Manager().FindStateByName(name);
        if (!s) s = Manager().FindPopupByName(name);
        EXPECT_NE(s, nullptr) << name;
        return *s;
    }
    bool Shown(const std::string& name) { return Screen(name).IsShown(); }

    // Opens a pop-up and lets its opening finish.
    void Open(const std::string& name) {
        Manager().LoadPopup(name);
        Seconds(Screen(name).durationIn + 0.05f);
    }
    // Switches to a screen and lets the switch finish.
    void SwitchTo(const std::string& name) {
        Manager().LoadState(name);
        Seconds(0.35f);
    }
};

}  // namespace pl::test
