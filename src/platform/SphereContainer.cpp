/*
 * Keeps a container in the scene's physics world for as long as the component is enabled. The
 * setters write def_ first and then push it, so a change made while disabled is picked up by the
 * next OnEnable.
 */
#include "platform/SphereContainer.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

void SphereContainer::OnEnable() {
    if (PhysicsWorld* world = scene().Physics()) id_ = world->CreateContainer(gameObject(), def_);
}

void SphereContainer::OnDisable() {
    if (PhysicsWorld* world = scene().Physics(); world && id_) world->DestroyContainer(id_);
    // Cleared even when there is no world, so that Push has no stale id to use.
    id_ = {};
}

void SphereContainer::Push() {
    if (PhysicsWorld* world = scene().Physics(); world && id_) world->SetContainer(id_, def_);
}

void SphereContainer::SetRadius(float radius) {
    if (!(radius > 0)) return;
    def_.radius = radius;
    Push();
}

void SphereContainer::SetPull(float pull) {
    def_.pull = pull > 0 ? pull : 0;
    Push();
}

bool SphereContainer::Contains(const Vec3& worldPoint) const {
    return glm::length(worldPoint - transform().Position()) <= def_.radius;
}

}  // namespace pl
