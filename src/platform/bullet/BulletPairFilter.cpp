/*
 * Judges pairs by user index and collision flags alone, so both must be set before a body is
 * added.
 */
#include "platform/bullet/BulletPairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace pl {

namespace {
bool Simulated(const btCollisionObject* o) { return !o->isStaticOrKinematicObject() && o->hasContactResponse(); }
}  // namespace

bool BulletPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const bool aContainer = a->getUserIndex() == kContainer, bContainer = b->getUserIndex() == kContainer;
    // The ternary picks the non-container, so a static wall or a trigger is refused.
    if (aContainer || bContainer) return !(aContainer && bContainer) && Simulated(aContainer ? b : a);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
        // A static floor against a kinematic lift is refused; make either a trigger and it passes.
        return !a->hasContactResponse() || !b->hasContactResponse();
    }
    return true;
}

}  // namespace pl
