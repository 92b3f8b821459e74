/*
 * Finds at most one new contact per call between two convex hulls. GJK measures the distance while
 * the cores are apart, and EPA takes over once they overlap. Both start from guess_, which the
 * constructor seeds from the body positions and each successful query replaces, so successive
 * steps begin near the last answer. Register and CreateFunc let the dispatcher build the algorithm
 * for a pair.
 */
#include "platform/bullet/BulletHullPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace pl {

BulletHullPairAlgorithm::BulletHullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap)
    : BulletManifoldAlgorithm(ci, body0Wrap, body1Wrap) {
    const btTransform& t0 = body0Wrap->getWorldTransform();
    const btVector3 apart = t0.getOrigin() - body1Wrap->getWorldTransform().getOrigin();
    // The direction from body 1 to body 0, turned into body 0's frame by the transposed basis. If
    // the origins coincide, the default axis stays.
    if (apart.length2() > SIMD_EPSILON) guess_ = t0.getBasis().transpose() * apart;
}

void BulletHullPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                               const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                               btManifoldResult* resultOut) {
    if (!manifold_) return;
    resultOut->setPersistentManifold(manifold_);
    const auto* shape0 = static_cast<const btConvexShape*>(body0Wrap->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1Wrap->getCollisionShape());
    const btTransform& t0 = body0Wrap->getWorldTransform();
    const btTransform& t1 = body1Wrap->getWorldTransform();

    btGjkEpaSolver2::sResults r;
    const btScalar margins = shape0->getMargin() + shape1->getMargin();
    // The cores (the hulls shrunk by their margins) apart: the margins decide the contact.
    if (btGjkEpaSolver2::Distance(shape0, t0, shape1, t1, guess_, r) && r.distance > SIMD_EPSILON) {
        // The solver reports its normal in body 0's frame; from body 1 to body 0.
        guess_ = r.normal;
        const btVector3 normal = t0.getBasis() * r.normal;
        // Two margins of 0.04 with cores 0.05 apart give a gap of -0.03: the rounded surfaces
        // overlap although the cores do not.
        const btScalar gap = r.distance - margins;
        if (gap < manifold_->getContactBreakingThreshold()) {
            // The witness lies on body 1's core, so it is moved out by that body's margin to reach
            // the rounded surface.
            resultOut->addContactPoint(normal, r.witnesses[1] + normal * shape1->getMargin(), gap);
        }
    } else if (btGjkEpaSolver2::Penetration(shape0, t0, shape1, t1, guess_, r, true)) {
        // The cores overlap: EPA's deepest points on the rounded surfaces.
        btVector3 normal = r.witnesses[1] - r.witnesses[0];
        // The solver was told to include the margins, so they are not taken off again here.
        const btScalar depth = normal.length();
        // Points that coincide give no direction to normalise, so no contact is added.
        if (depth > SIMD_EPSILON) {
            normal /= depth;
            // In degenerate cases EPA's normal can point the wrong way; it must point from
            // body 1 to body 0.
            if (normal.dot(t0.getOrigin() - t1.getOrigin()) < 0) normal = -normal;
            // Kept in body 0's frame, as the solver expects, while the contact takes the
            // world-space normal.
            guess_ = t0.getBasis().transpose() * normal;
            resultOut->addContactPoint(normal, r.witnesses[1], -depth);
        }
    }
    // Runs even when no point was added, so that contacts from earlier steps expire as the bodies
    // part.
    resultOut->refreshContactPoints();
}

btCollisionAlgorithm* BulletHullPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BulletHullPairAlgorithm));
    return new (mem) BulletHullPairAlgorithm(ci, body0Wrap, body1Wrap);
}

void BulletHullPairAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& createFunc) {
    // Both types are the same, so one entry covers either order of the bodies.
    dispatcher.registerCollisionCreateFunc(CUSTOM_CONVEX_SHAPE_TYPE, CUSTOM_CONVEX_SHAPE_TYPE, &createFunc);
}

}  // namespace pl
