#pragma once
// Base of the colliders. An enabled collider on an active object owns one body in the
// scene's physics world: dynamic or kinematic when a Rigidbody sits on the same object,
// static otherwise. Disabling the collider (or the object) removes the body, so it is no
// longer hit by rays and no longer collides; enabling it again makes a fresh one at the
// object's current placement. One collider per object: put further ones on children.
// In a scene without physics colliders keep their settings and do nothing.
#include "platform/Component.h"
#include "platform/PhysicsWorld.h"

namespace pl {

class Rigidbody;

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and pushes nothing; see PhysicsWorld.h for how trigger
    // bodies move.
    void SetTrigger(bool trigger);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Restitution() const { return restitution_; }
    void SetRestitution(float restitution);

    // Null while disabled, inactive or in a scene without physics.
    BodyId Body() const { return body_; }
    // The live Rigidbody on this object, if any.
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider(bool isTrigger, float friction, float restitution)
        : isTrigger_(isTrigger), friction_(friction), restitution_(restitution) {}

    virtual ShapeDef BuildShape() const = 0;
    // Subclasses call this when their shape's parameters change.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rigidbody;
    BodySettings ComposeSettings() const;
    void PushSettings();
    // A Rigidbody came or went: the shape may depend on it (non-convex meshes).
    void RebuildForRigidbody();

    bool isTrigger_;
    float friction_;
    float restitution_;
    BodyId body_;
};

}  // namespace pl
