#pragma once
// The "TimeUp" pop-up: offered when the clock runs out or the tray is full.
#include "screens/GameState.h"

namespace pl {

class StateTimeUp : public GameState {
public:
    // Shared flag: true when the clock ended the level, false when the tray did. Kept in
    // the current scene (not process-wide) so tests start clean.
    static bool IsTimeUp();
    static void SetIsTimeUp(bool value);

    void UpdateCoinText();
};

}  // namespace pl
