/*
 * Takes one contact manifold from the dispatcher when a pair's algorithm is built and returns it
 * when the algorithm dies, so contacts persist between steps.
 */
#include "platform/bullet/BulletManifoldAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace pl {

BulletManifoldAlgorithm::BulletManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap)
    : btActivatingCollisionAlgorithm(ci, body0Wrap, body1Wrap) {
    manifold_ = m_dispatcher->getNewManifold(body0Wrap->getCollisionObject(), body1Wrap->getCollisionObject());
}

BulletManifoldAlgorithm::~BulletManifoldAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

// Appends to what the caller already holds; BulletNearCallback uses this to empty the contacts of
// pairs it skips.
void BulletManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (manifold_) manifoldArray.push_back(manifold_);
}

}  // namespace pl
