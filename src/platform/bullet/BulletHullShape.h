#pragma once
// A convex hull with an exact bounding box and a fast support point.
//
// Bounding box: Bullet's hull turns its local box with the body, which for a lumpy object a
// unit across is up to 70 % wider than the object; in a dense pile that more than doubles
// the pairs the broadphase hands to GJK. With about 24 points the exact box costs a few
// dozen multiply-adds per moving body.
//
// Support point: GJK and EPA ask a hull for its farthest point some thirty times per pair
// and step, and in a packing pile that search was a third of the frame. Bullet's own search
// walks the points one by one; here they are also kept as rows of x, y and z four wide, so
// the search runs four points at a time with the same answer (the first farthest point).
// For GJK to call it the shape reports itself as a custom convex type rather than as
// Bullet's hull, whose search GJK would otherwise inline.
//
//   auto hull = std::make_unique<BulletHullShape>();
//   for (...) hull->addPoint(p, false);
//   hull->Pack();  // after the last point, before the shape is used
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <vector>

namespace pl {

ATTRIBUTE_ALIGNED16(class) BulletHullShape : public btConvexHullShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    BulletHullShape();

    // Builds the four-wide rows from the points added so far and the local box.
    void Pack();

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& dir) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* dirs, btVector3* out,
                                                           int count) const override;

private:
    struct alignas(16) Row {
        float v[4];
    };
    // Per group of four points: x, y, z. The last group is padded with the first point,
    // which never wins a tie against itself.
    std::vector<Row> rows_;
};

}  // namespace pl
