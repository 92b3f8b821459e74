#pragma once
// Bullet's per-pair narrowphase entry with a cheap early out. In a pile of ~150 objects the
// broadphase hands over four pairs for every one that touches, and GJK on two hulls costs
// about a microsecond even when they are apart. Two convex bodies that are already apart
// along the line between their centres cannot touch: two support points decide that, and
// such a pair keeps no contacts.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace pl {

class BulletNearCallback {
public:
    static void Process(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

}  // namespace pl
