#pragma once
// Bullet's discrete world, able to leave out a step's work when nothing can come of it.
//
// In a world where every object sleeps and nothing has been touched since a step that
// already found it so, a whole step only repeats itself: the sleeping pairs are skipped by
// the narrow phase, the islands come out the same, nothing is solved or integrated, and the
// predicted poses and zero velocities of the sleepers are what the last step left. A quiet
// step keeps just the broadphase's upkeep (settled proxies moved to its fixed tree, pairs
// whose boxes parted dropped), so that the pairs, in their order, are those a whole step
// would have left when the pile wakes; the fixed-step clock runs on as before, and the
// passes over every body for the awake ones are left out too.
#include <btBulletDynamicsCommon.h>

namespace pl {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Whether every collision object sleeps (statics and containers included).
    bool AllAsleep() const;
    // The caller vouches for "nothing touched since a step found it all asleep".
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool Quiet() const { return quiet_; }

    void synchronizeMotionStates() override;

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    // These visit every body for the awake ones alone (or, for forces, for what only awake
    // ones gather): nothing to do in a quiet step.
    void saveKinematicState(btScalar timeStep) override;
    void applyGravity() override;
    void clearForces() override;

private:
    bool quiet_ = false;
};

}  // namespace pl
