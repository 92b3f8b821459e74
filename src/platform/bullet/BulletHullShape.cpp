#include "platform/bullet/BulletHullShape.h"

#include <cstdint>

namespace pl {

namespace {

// Four lanes with the compiler's vector extensions: SSE on x86, NEON on ARM, plain code
// elsewhere.
using F4 = float __attribute__((vector_size(16)));
using I4 = int __attribute__((vector_size(16)));

F4 Max(F4 a, F4 b) {
    const I4 take = b > a;
    return (F4)(((I4)b & take) | ((I4)a & ~take));
}
I4 Min(I4 a, I4 b) {
    const I4 take = b < a;
    return (b & take) | (a & ~take);
}

}  // namespace

BulletHullShape::BulletHullShape() { m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE; }

void BulletHullShape::Pack() {
    recalcLocalAabb();
    const int n = getNumPoints();
    const btVector3* pts = getUnscaledPoints();
    rows_.assign(size_t((n + 3) / 4) * 3, Row{});
    for (int g = 0; g * 4 < n; ++g) {
        for (int lane = 0; lane < 4; ++lane) {
            const int i = g * 4 + lane < n ? g * 4 + lane : 0;
            for (int axis = 0; axis < 3; ++axis) rows_[size_t(g) * 3 + size_t(axis)].v[lane] = pts[i][axis];
        }
    }
}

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

btVector3 BulletHullShape::localGetSupportingVertexWithoutMargin(const btVector3& dir) const {
    if (rows_.empty()) return btConvexHullShape::localGetSupportingVertexWithoutMargin(dir);
    // The scale is folded into the direction, as Bullet does: the points stay unscaled.
    const btVector3 d = dir * getLocalScaling();
    const F4 dx = {d.x(), d.x(), d.x(), d.x()}, dy = {d.y(), d.y(), d.y(), d.y()}, dz = {d.z(), d.z(), d.z(), d.z()};
    const Row* row = rows_.data();
    const size_t groups = rows_.size() / 3;
    F4 best = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    I4 bestIndex = {0, 0, 0, 0}, index = {0, 1, 2, 3};
    const I4 four = {4, 4, 4, 4};
    for (size_t g = 0; g < groups; ++g, row += 3) {
        F4 x, y, z;
        __builtin_memcpy(&x, row[0].v, sizeof x);
        __builtin_memcpy(&y, row[1].v, sizeof y);
        __builtin_memcpy(&z, row[2].v, sizeof z);
        const F4 dot = x * dx + y * dy + z * dz;
        const I4 better = dot > best;  // strictly: the first farthest point keeps its place
        best = (F4)(((I4)dot & better) | ((I4)best & ~better));
        bestIndex = (index & better) | (bestIndex & ~better);
        index += four;
    }
    // Across the lanes without branches (which lane wins is as good as random): the largest
    // dot, then the lowest index among the lanes that hold it.
    F4 top = Max(best, __builtin_shufflevector(best, best, 2, 3, 0, 1));
    top = Max(top, __builtin_shufflevector(top, top, 1, 0, 3, 2));
    const I4 none = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    const I4 holds = best == top;
    I4 first = (bestIndex & holds) | (none & ~holds);
    first = Min(first, __builtin_shufflevector(first, first, 2, 3, 0, 1));
    first = Min(first, __builtin_shufflevector(first, first, 1, 0, 3, 2));
    const int winner = first[0];
    return getUnscaledPoints()[winner] * getLocalScaling();
}

void BulletHullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* dirs, btVector3* out,
                                                                        int count) const {
    for (int i = 0; i < count; ++i) out[i] = localGetSupportingVertexWithoutMargin(dirs[i]);
}

}  // namespace pl
