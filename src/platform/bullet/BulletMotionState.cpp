#include "platform/bullet/BulletMotionState.h"

namespace pl {

void BulletMotionState::setWorldTransform(const btTransform& pose) {
    pose_ = pose;
    // Bullet writes once per sub-step; list the body once per frame.
    if (!listed_) {
        listed_ = true;
        written_.push_back(index_);
    }
}

}  // namespace pl
