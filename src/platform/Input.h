#pragma once
// Single-finger input as the game sees it. The window backend (mouse, the first touch) or
// the driver feeds pointer events before the frame; Down/Up hold for exactly the frame in
// which they happened. Positions are screen pixels, origin at the bottom-left.
#include "platform/MathTypes.h"

namespace pl {

enum class PointerPhase { Down, Move, Up };

class Input {
public:
    void FeedPointer(PointerPhase phase, Vec2 position);
    void FeedBackKey() { backDown_ = true; }
    // Ends the frame: clears the one-frame flags.
    void EndFrame();

    bool PointerDown() const { return down_; }
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return up_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackKeyDown() const { return backDown_; }

    // Set by the UI router when the touch that is down began on a UI touch target, so the
    // game world does not also react to it.
    bool PointerOverUi() const { return overUi_; }
    void SetPointerOverUi(bool over) { overUi_ = over; }

private:
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    bool backDown_ = false;
    bool overUi_ = false;
    Vec2 position_{0, 0};
};

}  // namespace pl
