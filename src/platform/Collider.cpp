/*
 * Keeps a physics body in step with a collider and the rigidbody on the same object. Enabling
 * creates the body from composed settings and a shape supplied by the subclass, and disabling
 * destroys it. In between, setters store their value and push it to the body; without a body the
 * value just waits in its field for the next enable. A scene without a physics world is accepted
 * throughout.
 */
#include "platform/Collider.h"

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace pl {

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    // A rigidbody that is not live counts as absent, so the settings are composed as if the object
    // had none.
    return rb && rb->live_ ? rb : nullptr;
}

BodySettings Collider::ComposeSettings() const {
    BodySettings s;
    if (const Rigidbody* rb = AttachedRigidbody()) {
        const RigidbodyDef& d = rb->Def();
        s.motion = d.isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
        s.mass = d.mass;
        s.drag = d.drag;
        s.angularDrag = d.angularDrag;
        s.useGravity = d.useGravity;
        s.constraints = d.constraints;
    }
    s.isTrigger = isTrigger_;
    s.friction = friction_;
    s.restitution = restitution_;
    return s;
}

void Collider::OnEnable() {
    PhysicsWorld* world = scene().Physics();
    // body_ stays empty here, which turns the later pushes into no-ops.
    if (!world) return;
    std::vector<Collider*> colliders;
    gameObject().GetComponents(colliders);
    for (Collider* other : colliders) {
        PL_ASSERT((other == this || !other->body_) &&
                  "Only one collider per object is supported: put further colliders on child objects");
    }
    BodyDef def;
    def.settings = ComposeSettings();
    def.shape = BuildShape();
    if (Rigidbody* rb = AttachedRigidbody()) {
        // Velocities held by the rigidbody go in with the new body, so motion set beforehand is
        // not lost.
        def.velocity = rb->velocity_;
        def.angularVelocity = rb->angularVelocity_;
    }
    body_ = world->CreateBody(gameObject(), def);
}

void Collider::OnDisable() {
    PhysicsWorld* world = scene().Physics();
    if (world && body_) world->DestroyBody(body_);
    // Cleared even when the world is gone, because the other methods take a set handle to mean a
    // living body.
    body_ = {};
    // A body that reappears starts at rest, as a freshly placed object should.
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>()) {
        // The rigidbody is fetched directly, not through AttachedRigidbody, so its velocities are
        // reset even when it is not live.
        rb->velocity_ = Vec3{0};
        rb->angularVelocity_ = Vec3{0};
    }
}

void Collider::PushSettings() {
    if (PhysicsWorld* world = scene().Physics(); world && body_) world->SetSettings(body_, ComposeSettings());
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = scene().Physics(); world && body_) world->SetShape(body_, BuildShape());
}

void Collider::RebuildForRigidbody() {
    PhysicsWorld* world = scene().Physics();
    if (!world || !body_) return;
    // Keep shape and motion consistent at every call: a triangle mesh may never be
    // dynamic, so the shape changes first when becoming dynamic and last otherwise.
    const BodySettings s = ComposeSettings();
    if (s.motion == BodyMotion::Dynamic) {
        world->SetShape(body_, BuildShape());
        world->SetSettings(body_, s);
    } else {
        world->SetSettings(body_, s);
        world->SetShape(body_, BuildShape());
    }
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again does not reach the physics world.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    PushSettings();
}

void Collider::SetFriction(float friction) {
    // Negative values become zero; there is no upper limit.
    friction_ = friction < 0 ? 0 : friction;
    PushSettings();
}

void Collider::SetRestitution(float restitution) {
    restitution_ = restitution < 0 ? 0 : restitution;
    PushSettings();
}

}  // namespace pl
