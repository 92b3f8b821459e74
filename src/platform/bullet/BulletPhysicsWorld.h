/*
 * Declares a physics world that its users drive through the PhysicsWorld interface alone. Bodies
 * and sphere containers are created for a GameObject and from then on are named by the returned
 * id, which the later calls take. Advancing the simulation and syncing transforms are two separate
 * calls. All state sits behind one owned pointer, so this header needs no engine type.
 */
#pragma once
// PhysicsWorld on Bullet (single precision). No Bullet header leaks from here: the app and
// the tests create it without seeing Bullet.
//   SceneDef def;
//   def.physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log});
#include <memory>

#include "platform/PhysicsWorld.h"

namespace pl {

class BulletPhysicsWorld : public PhysicsWorld {
public:
    explicit BulletPhysicsWorld(const PhysicsWorldDef& def = {});
    // Only declared here because destroying impl_ needs the complete Impl, which this header just
    // forward-declares; a defaulted body at this point would break code that includes it.
    ~BulletPhysicsWorld() override;
    // Deleting the copies also suppresses the implicit moves, so a world stays at one address and
    // is handed around by pointer.
    BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
    BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

    void Step(float gameDt) override;
    void SyncTransforms() override;

    BodyId CreateBody(GameObject& owner, const BodyDef& def) override;
    void DestroyBody(BodyId id) override;
    bool IsValid(BodyId id) const override;
    void SetShape(BodyId id, const ShapeDef& shape) override;
    void SetSettings(BodyId id, const BodySettings& settings) override;
    const BodySettings& Settings(BodyId id) const override;
    Vec3 Velocity(BodyId id) const override;
    void SetVelocity(BodyId id, const Vec3& v) override;
    Vec3 AngularVelocity(BodyId id) const override;
    void SetAngularVelocity(BodyId id, const Vec3& w) override;
    bool IsSleeping(BodyId id) const override;
    void WakeUp(BodyId id) override;

    ContainerId CreateContainer(GameObject& owner, const SphereContainerDef& def) override;
    void SetContainer(ContainerId id, const SphereContainerDef& def) override;
    void DestroyContainer(ContainerId id) override;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      TriggerQuery triggers) override;

    Vec3 Gravity() const override;
    void SetGravity(const Vec3& g) override;
    PhysicsStats Stats() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pl
