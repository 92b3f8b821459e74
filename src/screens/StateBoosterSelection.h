#pragma once
// The "StateBoosterSelect" pop-up: Magnet and Extra Time chosen before a level.
#include "screens/GameState.h"

namespace pl {

class StateBoosterSelection : public GameState {
public:
    // Whether the pre-level boosters were switched on for the level being started; scene-scoped.
    static bool IsMagnetActive();
    static bool IsTimeActive();
    static void SetMagnetActive(bool on);
    static void SetTimeActive(bool on);

    void OnPlayClicked();
};

}  // namespace pl
