#pragma once
// A convex hull whose bounding box is exact for its current pose. Bullet's hull turns its
// local box with the body, which for a lumpy object a unit across is up to 70 % wider than
// the object; in a dense pile that more than doubles the pairs the broadphase hands to
// GJK. With about 24 points the exact box costs a few dozen multiply-adds per moving body.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace pl {

ATTRIBUTE_ALIGNED16(class) BulletHullShape : public btConvexHullShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
};

}  // namespace pl
