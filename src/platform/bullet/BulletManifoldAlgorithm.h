#pragma once
// The base of our own collision algorithms: it owns the pair's one persistent manifold for
// the algorithm's life, as Bullet's convex algorithms do, and sweeps nothing (no continuous
// collision). Derived classes fill `manifold_` in processCollision.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace pl {

class BulletManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BulletManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                            const btCollisionObjectWrapper* body1Wrap);
    ~BulletManifoldAlgorithm() override;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

protected:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace pl
