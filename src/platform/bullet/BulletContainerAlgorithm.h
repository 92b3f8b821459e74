#pragma once
// Contacts between a convex body and the inner wall of a BulletContainerShape. Every hull
// vertex (or the support point of other convex shapes) that reaches the sphere becomes a
// contact with the radial normal, so a body lying against the glass rests on several
// points and the solver treats the wall like any other surface: friction, warm starting,
// sleeping. Bodies whose centre is outside and that no longer overlap the sphere get no
// contacts, so an escaped body is not dragged back through the wall.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "platform/bullet/BulletManifoldAlgorithm.h"

namespace pl {

class BulletContainerAlgorithm : public BulletManifoldAlgorithm {
public:
    BulletContainerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                             const btCollisionObjectWrapper* body1Wrap);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

    // Registers the algorithm for every convex shape type against the container, both ways.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& createFunc);
};

}  // namespace pl
