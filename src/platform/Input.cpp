/*
 * Turns pointer events into a held state plus one-frame edges. EndFrame clears only the edges, so
 * a press and release fed within one frame leave both down_ and up_ set.
 */
#include "platform/Input.h"

namespace pl {

void Input::FeedPointer(PointerPhase phase, Vec2 position) {
    position_ = position;
    switch (phase) {
        case PointerPhase::Down:
            // A repeated Down while held is not a new press.
            if (!held_) down_ = true;
            held_ = true;
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up:
            if (held_) up_ = true;
            held_ = false;
            break;
    }
}

void Input::EndFrame() {
    down_ = false;
    up_ = false;
    backDown_ = false;
}

}  // namespace pl
