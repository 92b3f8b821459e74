/*
 * Joins the fixed pull, settle and rest values with the caller's radius, the one thing that
 * differs from ball to ball.
 */
#include "gameplay/BallPhysics.h"

namespace pl {

SphereContainerDef BallPhysics::Container(float radius) {
    return SphereContainerDef{.radius = radius,
                              .pull = kPull,
                              .settleAfter = kSettleAfter,
                              .settleFor = kSettleFor,
                              .restPull = kRestPull,
                              .restDrag = kRestDrag};
}

}  // namespace pl
