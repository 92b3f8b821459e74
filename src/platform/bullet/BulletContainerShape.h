#pragma once
// The inside of a sphere as a Bullet collision shape. It has no triangles: contacts with
// it come from BulletContainerAlgorithm, registered for every convex shape against
// CUSTOM_CONCAVE_SHAPE_TYPE, and rays never hit it.
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

namespace pl {

ATTRIBUTE_ALIGNED16(class) BulletContainerShape : public btConcaveShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit BulletContainerShape(btScalar radius);

    btScalar Radius() const { return radius_; }
    void SetRadius(btScalar radius) { radius_ = radius; }

    void processAllTriangles(btTriangleCallback*, const btVector3&, const btVector3&) const override {}
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    // The container's size is its radius alone; scaling the owner does not change it.
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return scaling_; }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "SphereContainer"; }

private:
    btScalar radius_;
    btVector3 scaling_{1, 1, 1};
};

}  // namespace pl
