#include "platform/bullet/BulletNearCallback.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace pl {

namespace {

// Pairs at least this far apart are skipped. Contacts further apart than Bullet's breaking
// threshold (0.02 times the object's size) are dropped anyway, so for objects of a few
// units nothing is lost; asking the shapes for their exact threshold would cost a bounding
// box per pair, more than the test saves.
constexpr btScalar kSkipGap = 0.05f;

// Gap between the two shapes along the unit axis from a to b (negative: they overlap
// along it, which proves nothing).
btScalar GapAlong(const btCollisionObject* a, const btCollisionObject* b, const btVector3& axis) {
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btVector3 farA = ta * sa->localGetSupportingVertex(ta.getBasis().transpose() * axis);
    const btVector3 nearB = tb * sb->localGetSupportingVertex(tb.getBasis().transpose() * -axis);
    return (nearB - farA).dot(axis);
}

void ClearContacts(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    // A pair has at most a few manifolds; a local buffer spares an allocation per pair.
    btPersistentManifold* buffer[8];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, 8);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

void BulletNearCallback::Process(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getCollisionShape()->isConvex() && b->getCollisionShape()->isConvex() &&
        dispatcher.needsCollision(a, b)) {
        const btVector3 d = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
        const btScalar len = d.length();
        if (len > SIMD_EPSILON && GapAlong(a, b, d / len) > kSkipGap) {
            ClearContacts(pair);
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace pl
