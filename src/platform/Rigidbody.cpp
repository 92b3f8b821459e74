/*
 * Holds an object's body settings and passes them to the physics body of its collider. Setters
 * write def_ first and then push, so changes made while disabled wait there. Velocities have two
 * homes: the physics world while the component is live and the collider has a body, otherwise the
 * stored fields, which OnEnable hands to the world.
 */
#include "platform/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pl {

// A collider without a body counts as none, which sends callers to their stored values.
Collider* Rigidbody::BodyCollider() const {
    Collider* c = gameObject().GetComponent<Collider>();
    return c && c->Body() ? c : nullptr;
}

void Rigidbody::OnEnable() {
    live_ = true;
    if (Collider* c = BodyCollider()) {
        c->RebuildForRigidbody();
        PhysicsWorld* world = scene().Physics();
        // Sent after the rebuild, with Body() asked afresh, so the velocities reach the body that
        // the rebuild leaves.
        world->SetVelocity(c->Body(), velocity_);
        world->SetAngularVelocity(c->Body(), angularVelocity_);
    }
}

void Rigidbody::OnDisable() {
    live_ = false;
    // When the whole object goes inactive its collider removes the body next; turning it
    // static first would only re-file it with the broadphase for nothing.
    if (Collider* c = BodyCollider(); c && gameObject().ActiveInHierarchy()) c->RebuildForRigidbody();
    // The body's motion is not saved: enabling again starts from rest unless a velocity is set in
    // between.
    velocity_ = Vec3{0};
    angularVelocity_ = Vec3{0};
}

void Rigidbody::PushSettings() {
    if (!live_) return;
    if (Collider* c = BodyCollider()) c->PushSettings();
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) because NaN fails every comparison and would slip past mass <= 0.
    if (!(mass > 0) || !std::isfinite(mass)) {
        scene().GetLog().Warning("Rigidbody on '" + gameObject().Name() + "': mass " + std::to_string(mass) +
                                 " is not positive; using 1");
        mass = 1;
    }
    def_.mass = mass;
    PushSettings();
}

void Rigidbody::SetDrag(float drag) {
    // Negative, NaN and infinite drag all become 0, without a warning.
    def_.drag = drag > 0 && std::isfinite(drag) ? drag : 0;
    PushSettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    def_.angularDrag = drag > 0 && std::isfinite(drag) ? drag : 0;
    PushSettings();
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == def_.useGravity) return;
    def_.useGravity = on;
    PushSettings();
}

void Rigidbody::SetKinematic(bool on) {
    if (on == def_.isKinematic) return;
    def_.isKinematic = on;
    PushSettings();
}

void Rigidbody::SetConstraints(BodyConstraints constraints) {
    def_.constraints = constraints;
    // Masks the stored velocities only; a live body learns of the constraints through
    // PushSettings.
    velocity_ = MaskLinear(velocity_);
    angularVelocity_ = MaskAngular(angularVelocity_);
    PushSettings();
}

Vec3 Rigidbody::MaskLinear(const Vec3& v) const {
    return def_.constraints == BodyConstraints::FreezeAll ? Vec3{0} : v;
}

Vec3 Rigidbody::MaskAngular(const Vec3& w) const {
    // Any constraint stops rotation, whereas only FreezeAll stops movement as well.
    return def_.constraints == BodyConstraints::None ? w : Vec3{0};
}

Vec3 Rigidbody::Velocity() const {
    if (Collider* c = BodyCollider(); c && live_) return scene().Physics()->Velocity(c->Body());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (Collider* c = BodyCollider(); c && live_) {
        scene().Physics()->SetVelocity(c->Body(), v);
    } else {
        velocity_ = MaskLinear(v);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (Collider* c = BodyCollider(); c && live_) return scene().Physics()->AngularVelocity(c->Body());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (Collider* c = BodyCollider(); c && live_) {
        scene().Physics()->SetAngularVelocity(c->Body(), w);
    } else {
        angularVelocity_ = MaskAngular(w);
    }
}

bool Rigidbody::IsSleeping() const {
    Collider* c = BodyCollider();
    return c && live_ && scene().Physics()->IsSleeping(c->Body());
}

void Rigidbody::WakeUp() {
    if (Collider* c = BodyCollider(); c && live_) scene().Physics()->WakeUp(c->Body());
}

}  // namespace pl
