#include "platform/bullet/BulletDynamicsWorld.h"

namespace pl {

bool BulletDynamicsWorld::AllAsleep() const {
    const btCollisionObjectArray& objects = getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i]->getActivationState() != ISLAND_SLEEPING) return false;
    }
    return true;
}

void BulletDynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    if (!quiet_ || m_internalPreTickCallback || m_internalTickCallback || m_actions.size() > 0) {
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
        return;
    }
    // Boxes of sleeping objects are refreshed only when every box is.
    if (getForceUpdateAllAabbs()) updateAabbs();
    computeOverlappingPairs();
}

}  // namespace pl
