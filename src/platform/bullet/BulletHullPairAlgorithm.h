#pragma once
// Contacts between two BulletHullShapes, found with Bullet's GJK-EPA solver (the one its
// penetration solver uses) instead of its older GJK pair detector. In a packing pile two
// thirds of the pairs the broadphase hands over are touching, and there the pair detector
// with its Voronoi simplex solver was most of the frame; this GJK reaches the same closest
// points in fewer, cheaper steps. Measured on the moving frames of the heaviest level (108
// objects), with BulletHullShape's support search: 30 % fewer instructions a frame than
// Bullet's pair detector and hull. The contact is the one the pair detector reports: on the
// margin-rounded surfaces, normal from the second body to the first, the depth from EPA when
// the cores overlap; the manifold keeps up to four of them across steps as usual.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "platform/bullet/BulletManifoldAlgorithm.h"

namespace pl {

class BulletHullPairAlgorithm : public BulletManifoldAlgorithm {
public:
    BulletHullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                            const btCollisionObjectWrapper* body1Wrap);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

    // Registers the algorithm for pairs of BulletHullShapes.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& createFunc);

private:
    // The last separating direction, in body 0's frame: GJK starts from it the next step.
    btVector3 guess_{1, 0, 0};
};

}  // namespace pl
