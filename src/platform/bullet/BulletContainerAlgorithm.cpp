/*
 * Makes the contacts that keep convex bodies inside a spherical wall. Register ties the create
 * function to the dispatcher's shape-type table, and the dispatcher then builds one algorithm for
 * a pair through CreateFunc. On each call processCollision finds out which object is the wall,
 * drops the pair early if the body's box shows that no contact is needed, and otherwise tests
 * vertices or a support point against the radius. The contacts gather in the manifold held by the
 * base class.
 */
#include "platform/bullet/BulletContainerAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "platform/bullet/BulletContainerShape.h"

namespace pl {

namespace {

// The shape type is the only test before the cast to BulletContainerShape, so no other shape in
// this world may use CUSTOM_CONCAVE_SHAPE_TYPE.
bool IsContainer(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE;
}

// Upper bound of the distance from c to any point of the box [lo, hi], and the distance
// from c to the box (0 inside).
void BoxDistances(const btVector3& c, const btVector3& lo, const btVector3& hi, btScalar& farthest,
                  btScalar& nearest) {
    // Works on squared distances axis by axis. With c at the origin and a box from 1 to 3 on each
    // axis, farthest is sqrt(27) and nearest is sqrt(3).
    btScalar far2 = 0, near2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar a = btFabs(lo[i] - c[i]), b = btFabs(hi[i] - c[i]);
        far2 += std::max(a, b) * std::max(a, b);
        const btScalar outside = c[i] < lo[i] ? lo[i] - c[i] : (c[i] > hi[i] ? c[i] - hi[i] : 0);
        near2 += outside * outside;
    }
    farthest = btSqrt(far2);
    nearest = btSqrt(near2);
}

}  // namespace

BulletContainerAlgorithm::BulletContainerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap)
    : BulletManifoldAlgorithm(ci, body0Wrap, body1Wrap) {
}

void BulletContainerAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                                const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                                btManifoldResult* resultOut) {
    if (!manifold_) return;
    resultOut->setPersistentManifold(manifold_);
    // btManifoldResult takes the normal on its second object; the wall may be either.
    const bool wallIsB = IsContainer(body1Wrap);
    const btCollisionObjectWrapper* wallWrap = wallIsB ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* bodyWrap = wallIsB ? body0Wrap : body1Wrap;

    const auto* wall = static_cast<const BulletContainerShape*>(wallWrap->getCollisionShape());
    const btVector3 c = wallWrap->getWorldTransform().getOrigin();
    const btScalar radius = wall->Radius();
    const btTransform& bodyPose = bodyWrap->getWorldTransform();
    const btCollisionShape* shape = bodyWrap->getCollisionShape();
    // Points with a gap up to this distance still become contacts, so the solver knows of the wall
    // just before the body touches it.
    const btScalar threshold = manifold_->getContactBreakingThreshold();

    btVector3 lo, hi;
    shape->getAabb(bodyPose, lo, hi);
    btScalar farthest = 0, nearest = 0;
    BoxDistances(c, lo, hi, farthest, nearest);
    // The box test is cheap and errs towards going on: with radius 5 and threshold 0.02, a
    // farthest corner at 4.9 ends the work, one at 4.99 leads to the vertex tests. A body whose
    // centre has crossed the wall but whose box still reaches the sphere also goes on.
    const btScalar centreDistance = (bodyPose.getOrigin() - c).length();
    // Well inside: nothing reaches the wall. Wholly outside (an escaped body): leave it.
    if (farthest < radius - threshold || (centreDistance > radius && nearest > radius)) {
        // Without this, points cached in earlier steps would go on acting on the body.
        manifold_->clearManifold();
        return;
    }

    // With radius 5 and margin 0.04, a vertex 4.9 from the centre has a gap of 0.06, and one at
    // 4.98 has a depth of -0.02, which is penetration.
    auto addPoint = [&](const btVector3& vertex, btScalar margin) {
        const btVector3 out = vertex - c;
        const btScalar d = out.length();
        // A vertex at the centre has no outward direction, and the division below would be by
        // zero.
        if (d < SIMD_EPSILON) return;
        const btVector3 n = out / d;  // outward
        const btScalar depth = radius - (d + margin);  // negative: reaching through the glass
        if (depth > threshold) return;
        // The normal points from the second object to the first and the point lies on the second.
        // With the wall second that is inward, on the sphere; with the body second it is outward,
        // on the body's rounded surface.
        if (wallIsB) {
            resultOut->addContactPoint(-n, c + n * radius, depth);
        } else {
            resultOut->addContactPoint(n, vertex + n * margin, depth);
        }
    };

    switch (shape->getShapeType()) {
        case CONVEX_HULL_SHAPE_PROXYTYPE:
        case CUSTOM_CONVEX_SHAPE_TYPE: {  // BulletHullShape
            const auto* hull = static_cast<const btConvexHullShape*>(shape);
            const btScalar margin = hull->getMargin();
            // Hull points leave out the margin, so it is passed on separately.
            for (int i = 0; i < hull->getNumPoints(); ++i) addPoint(bodyPose * hull->getScaledPoint(i), margin);
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btVector3 v;
            for (int i = 0; i < 8; ++i) {
                box->getVertex(i, v);  // includes the margin
                addPoint(bodyPose * v, 0);
            }
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            // A sphere is its centre plus a margin of its radius.
            addPoint(bodyPose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius());
            break;
        default:
            if (shape->isConvex()) {
                const auto* convex = static_cast<const btConvexShape*>(shape);
                // Other convex shapes give one point, the farthest along the line from the wall's
                // centre through the body's origin. If the two coincide, an arbitrary axis stands
                // in. The transposed basis turns the direction into the body's frame, and the
                // support vertex already includes the margin, hence the 0 below.
                btVector3 dir = bodyPose.getOrigin() - c;
                if (dir.length2() < SIMD_EPSILON) dir.setValue(0, 1, 0);
                const btVector3 local = convex->localGetSupportingVertex(bodyPose.getBasis().transpose() * dir);
                addPoint(bodyPose * local, 0);
            }
            break;
    }
    // Updates the cached points to the current poses and drops those that have moved too far
    // apart.
    resultOut->refreshContactPoints();
}

btCollisionAlgorithm* BulletContainerAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    // The memory belongs to the dispatcher, so the algorithm must be given back to it and not
    // deleted.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BulletContainerAlgorithm));
    return new (mem) BulletContainerAlgorithm(ci, body0Wrap, body1Wrap);
}

void BulletContainerAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& createFunc) {
    // The table is indexed by ordered type pairs, so both orders are needed. It keeps the address
    // of createFunc, which must therefore outlive its use by the dispatcher.
    for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
        dispatcher.registerCollisionCreateFunc(type, CUSTOM_CONCAVE_SHAPE_TYPE, &createFunc);
        dispatcher.registerCollisionCreateFunc(CUSTOM_CONCAVE_SHAPE_TYPE, type, &createFunc);
    }
}

}  // namespace pl
