/*
 * Sets the type code that routes a spherical container to its contact algorithm, and bounds it
 * with a cube around its origin.
 */
#include "platform/bullet/BulletContainerShape.h"

namespace pl {

BulletContainerShape::BulletContainerShape(btScalar radius) : radius_(radius) {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
    m_collisionMargin = 0;
}

// The rotation plays no part, as a sphere looks the same from every side.
void BulletContainerShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    const btVector3 extent(radius_, radius_, radius_);
    aabbMin = t.getOrigin() - extent;
    aabbMax = t.getOrigin() + extent;
}

}  // namespace pl
