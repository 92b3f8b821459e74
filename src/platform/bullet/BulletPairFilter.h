#pragma once
// Decides which broadphase pairs Bullet looks at. Layers only filter rays (every layer
// collides with every other), so the rules are about what a pair can do:
//   - a container meets only simulated bodies (dynamic, not triggers);
//   - two bodies that cannot move by physics meet only when one is a trigger, so that
//     its overlaps are reported;
//   - everything else meets.
// The world re-files a body whenever its motion or trigger flag changes, so a cached pair
// never outlives the rule that admitted it.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace pl {

class BulletPairFilter : public btOverlapFilterCallback {
public:
    // The kind a world stores in a collision object's user index.
    static constexpr int kBody = 1;
    static constexpr int kContainer = 2;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace pl
