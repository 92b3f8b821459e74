#include "platform/bullet/BulletHullShape.h"

namespace pl {

void BulletHullShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    const int n = getNumPoints();
    if (n == 0) {
        btConvexHullShape::getAabb(t, aabbMin, aabbMax);
        return;
    }
    // Extent along each world axis: the rows of the basis dotted with the scaled points.
    const btMatrix3x3& basis = t.getBasis();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < n; ++i) {
        const btVector3 p = basis * getScaledPoint(i);
        lo.setMin(p);
        hi.setMax(p);
    }
    const btVector3 margin(getMargin(), getMargin(), getMargin());
    aabbMin = t.getOrigin() + lo - margin;
    aabbMax = t.getOrigin() + hi + margin;
}

}  // namespace pl
