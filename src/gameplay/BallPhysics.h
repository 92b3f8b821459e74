#pragma once
// The physics of the ball and the pile inside it, in one place, so that the play scene, the
// level tests and the benchmarks all hold the pile the game plays.
//
//   root.AddComponent<SphereContainer>(BallPhysics::Container(radius));
//
// The numbers were measured on the shipped templates in the real play scene (levels 1 to
// 30 and the special ones): with the pull alone a pile of 60 or more objects never came to
// rest; with the fade below every pile stops within two seconds of its last disturbance and
// stays a compact ball well inside the glass.
#include "platform/PhysicsWorld.h"

namespace pl {

class BallPhysics {
public:
    // Acceleration toward the ball's centre that holds the pile together (units/s^2).
    static constexpr float kPull = 9.81f;
    // The pile moves freely this long after its last disturbance, long enough to fall into
    // a gap or pack after a release ...
    static constexpr float kSettleAfter = 0.6f;
    // ... then over this long the pull fades to a third of itself (enough to keep the ball
    // round, too little to press bodies into each other) and the drag rises until it stops.
    static constexpr float kSettleFor = 0.8f;
    static constexpr float kRestPull = 0.3f;
    static constexpr float kRestDrag = 12.0f;

    static SphereContainerDef Container(float radius);
};

}  // namespace pl
