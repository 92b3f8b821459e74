/*
 * Reduces a simulation step to broadphase upkeep while quiet_ is set, and otherwise hands the work
 * to Bullet's discrete world.
 */
#include "platform/bullet/BulletDynamicsWorld.h"

namespace pl {

bool BulletDynamicsWorld::AllAsleep() const {
    const btCollisionObjectArray& objects = getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // An object with deactivation disabled also makes this false; an empty world counts as
        // asleep.
        if (objects[i]->getActivationState() != ISLAND_SLEEPING) return false;
    }
    return true;
}

void BulletDynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    // Tick callbacks and actions may have effects of their own, so with one present the base step
    // runs even when quiet.
    if (!quiet_ || m_internalPreTickCallback || m_internalTickCallback || m_actions.size() > 0) {
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
        return;
    }
    // Boxes of sleeping objects are refreshed only when every box is.
    if (getForceUpdateAllAabbs()) updateAabbs();
    computeOverlappingPairs();
}

void BulletDynamicsWorld::synchronizeMotionStates() {
    // A request to synchronize all motion states is honoured even in a quiet step.
    if (!quiet_ || m_synchronizeAllMotionStates) btDiscreteDynamicsWorld::synchronizeMotionStates();
}

void BulletDynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (!quiet_) btDiscreteDynamicsWorld::saveKinematicState(timeStep);
}

void BulletDynamicsWorld::applyGravity() {
    if (!quiet_) btDiscreteDynamicsWorld::applyGravity();
}

void BulletDynamicsWorld::clearForces() {
    if (!quiet_) btDiscreteDynamicsWorld::clearForces();
}

}  // namespace pl
