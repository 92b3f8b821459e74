#pragma once
// Makes the collider on the same object a simulated body (without a Rigidbody a collider
// is static scenery). The settings live here and are pushed to the world whenever they
// change; velocities are read from and written to the live body. A Rigidbody without a
// collider has nothing to simulate and only keeps its settings until one is added.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/PhysicsWorld.h"

namespace pl {

class Collider;

struct RigidbodyDef {
    float mass = 1;
    float drag = 0;             // velocity decays as exp(-drag * t)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;   // moved by its transform only; pushes, is not pushed
    BodyConstraints constraints = BodyConstraints::None;
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    explicit Rigidbody(const RigidbodyDef& def) : def_(def) {}

    const RigidbodyDef& Def() const { return def_; }
    float Mass() const { return def_.mass; }
    // Masses come from template data: a mass that is not positive is logged and replaced.
    void SetMass(float mass);
    float Drag() const { return def_.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return def_.useGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return def_.isKinematic; }
    void SetKinematic(bool on);
    BodyConstraints Constraints() const { return def_.constraints; }
    // Freezing also zeroes the frozen part of the velocity, as the body stops at once.
    void SetConstraints(BodyConstraints constraints);

    // World units per second. While the object has no live body (inactive, collider
    // disabled) the value is kept and given to the body when it appears.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    bool IsSleeping() const;
    void WakeUp();

    // Whether this component currently makes its collider dynamic or kinematic.
    bool IsAttached() const { return live_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    Collider* BodyCollider() const;
    void PushSettings();
    Vec3 MaskLinear(const Vec3& v) const;
    Vec3 MaskAngular(const Vec3& w) const;

    RigidbodyDef def_;
    // Held while there is no body; handed over when the collider creates one.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    bool live_ = false;
};

}  // namespace pl
