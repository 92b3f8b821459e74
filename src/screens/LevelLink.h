#pragma once
// The game screen's line to the level operations it triggers but does not own: the Hint
// and Freeze themselves, the level snapshot, and the combo bar that sits on the screen. The
// play scene fills these in when it wires the level controller to the screen; screens build
// and test without the level code.
//
// An operation left empty is not available: the buttons that need it refuse (and say so in
// the log) rather than take a booster from the stock for nothing.
#include <functional>

namespace pl {

struct LevelLink {
    // GameManager: carry out a Hint / a Freeze (the stock is already taken), store the
    // snapshot of the level in play.
    std::function<void()> onHint;
    std::function<void()> onFreeze;
    std::function<void()> checkAndSaveGame;

    // Combo bar: its multiplier (1 when there is no bar), reset at level start, pause while
    // a pop-up covers the level, resume when it closes.
    std::function<int()> comboIndex;
    std::function<void()> resetCombo;
    std::function<void()> pauseCombo;
    std::function<void()> resumeCombo;

    int ComboIndex() const {
        const int k = comboIndex ? comboIndex() : 1;
        return k < 1 ? 1 : k;
    }
};

}  // namespace pl
