#pragma once
// The physics world the engine core talks to; backends implement it (platform/bullet).
// Game code rarely calls it directly: Rigidbody, the colliders and SphereContainer register
// here and keep their bodies in step with their scene objects.
//
// Contents: handles, shape and body descriptions, the ball container, raycast results,
// world settings, the interface.
//
// How a body follows its scene object (the backend does this at every Step and before
// every query):
//   - A transform changed by code (a tween, SetPosition, a parent turning) moves the body
//     there. When only an ancestor moved (the object's local placement is unchanged) the
//     body is carried: the ancestor's motion is applied to the body's own pose and to its
//     velocity, so a body falling inside a turning ball keeps falling rather than snapping
//     to the pose last drawn.
//   - A change of the object's lossy scale rescales the collision shape.
//   - Dynamic bodies write their pose back after stepping: interpolated between the last
//     two fixed steps, so drawing is smooth at any frame rate; queries see the stepped pose.
//   - Kinematic bodies and triggers never move by physics: their transform drives them.
//     A trigger therefore ignores gravity and velocity while it is one (the tray relies on
//     this), and gets its velocity back when it stops being one.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Camera.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class GameObject;
class Log;

// Handles in the style of ObjectId: a slot index plus the slot's generation, zero is null.
// A handle to a removed body or container stays detectably invalid.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ContainerId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    friend bool operator==(const ContainerId&, const ContainerId&) = default;
};

enum class BodyMotion : uint8_t {
    Static,     // never moves by physics; follows its transform when code moves it
    Dynamic,    // simulated
    Kinematic,  // driven by its transform; pushes dynamic bodies, is not pushed
};

// The constraint sets the game switches between.
enum class BodyConstraints : uint8_t {
    None,
    FreezeRotation,  // moves, never turns (a torque or an off-centre hit changes nothing)
    FreezeAll,       // stays where it is; other bodies meet it as an immovable obstacle
};

enum class ShapeKind : uint8_t { Sphere, Box, ConvexHull, TriangleMesh };

// A collision shape in the object's local space, centred on its origin, before the
// object's scale. Convex hulls should be small (about 24 points, see ConvexHullPoints):
// collision cost grows with every point. Triangle meshes suit static scenery only.
struct ShapeDef {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.5f;              // Sphere
    Vec3 halfExtents{0.5f};           // Box
    std::vector<Vec3> points;         // ConvexHull points, or TriangleMesh vertices
    std::vector<uint32_t> indices;    // TriangleMesh, three per triangle
};

// What may change while a body lives. Changing motion or the trigger flag re-files the
// body with the broadphase (an event-rate operation, not a per-frame one).
struct BodySettings {
    BodyMotion motion = BodyMotion::Static;
    float mass = 1;              // Dynamic only
    // Velocity decays as exp(-drag * t): a drag of 1 loses 63 % of the speed in a second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    BodyConstraints constraints = BodyConstraints::None;
    bool isTrigger = false;      // overlaps are reported, nothing is pushed
    float friction = 0.5f;
    float restitution = 0;
};

struct BodyDef {
    ShapeDef shape;
    BodySettings settings;
    Vec3 velocity{0};            // world units per second
    Vec3 angularVelocity{0};     // radians per second, world axes
};

// The ball: a sphere that keeps dynamic bodies inside it, following its owner's position
// and rotation. Bodies whose centre lies inside (or that still overlap its surface) are
// pushed back from the inner wall; bodies wholly outside are left alone. Triggers and
// kinematic bodies pass through.
struct SphereContainerDef {
    float radius = 4;            // world units; the owner's scale does not change it
    // Acceleration toward the centre, in units/s^2, that replaces world gravity for the
    // bodies with useGravity whose centre is inside. With a pull, a settled pile is in
    // balance however the ball is turned, so turning it does not wake the pile. Zero leaves
    // world gravity acting.
    float pull = 0;
    // A pile left alone comes to rest: `settleAfter` seconds of game time after a body
    // inside was last disturbed by code (released, grown, moved, woken, or a neighbour taken
    // away), the pull fades over `settleFor` seconds to `restPull` of itself while the drag
    // of the bodies inside rises to `restDrag`, so the pile stops and sleeps where it lies
    // instead of creeping under its own pull for good. Wake-ups that spread through the pile
    // by contact are no disturbance. The next disturbance brings the full pull back. Zero
    // `settleFor` keeps the full pull on for ever.
    float settleAfter = 0;
    float settleFor = 0;
    float restPull = 0;          // fraction of `pull`, 0 to 1
    float restDrag = 0;
    float friction = 0.3f;
    float restitution = 0;
};

struct RaycastHit {
    Ref<GameObject> gameObject;  // the scene object of the collider hit
    BodyId body;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

enum class TriggerQuery : uint8_t { Hit, Ignore };

struct PhysicsWorldDef {
    Vec3 gravity{0, -9.81f, 0};
    float fixedTimeStep = 1.0f / 60.0f;
    // Steps a long frame may take before time is dropped, so one hitch cannot snowball.
    int maxSubSteps = 4;
    int solverIterations = 10;
    // Settled bodies stop being simulated until something touches or moves them.
    bool allowSleep = true;
    float sleepLinearSpeed = 0.5f;   // units/s
    float sleepAngularSpeed = 0.8f;  // rad/s
    // How long a whole pile must stay under both speeds before it sleeps, in seconds.
    float sleepDelay = 0.5f;
    // Steps of a world where everything sleeps and nothing was touched since the last step
    // leave out the work that would only repeat itself; the outcome is the same, so this is
    // off only to compare against whole steps.
    bool skipQuietSteps = true;
    // Diagnostics (bad shapes, misuse recovered from). Borrowed; may be null.
    Log* log = nullptr;
};

struct PhysicsStats {
    int bodies = 0;
    int awakeBodies = 0;     // dynamic bodies still simulated
    int dynamicBodies = 0;
    int containers = 0;
    int stepsLastFrame = 0;
    int quietStepsLastFrame = 0;  // of those, steps of a world at rest (skipQuietSteps)
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // Called by the scene once a frame with the game-time delta (0 while the time scale is
    // 0): syncs moved transforms in, runs fixed steps on accumulated time, writes poses
    // back and reports trigger enters and exits to the TriggerListener components.
    virtual void Step(float gameDt) = 0;
    // Brings bodies up to date with transforms changed since the last step. Queries do
    // this themselves.
    virtual void SyncTransforms() = 0;

    // Bodies. The owner must be alive; the body takes its pose, scale and layer from it.
    virtual BodyId CreateBody(GameObject& owner, const BodyDef& def) = 0;
    // Bodies that rested on a removed body wake up and fall into its place.
    virtual void DestroyBody(BodyId id) = 0;
    virtual bool IsValid(BodyId id) const = 0;
    virtual void SetShape(BodyId id, const ShapeDef& shape) = 0;
    virtual void SetSettings(BodyId id, const BodySettings& settings) = 0;
    virtual const BodySettings& Settings(BodyId id) const = 0;
    // Velocities are masked by the constraints (a frozen body reads and keeps zero).
    virtual Vec3 Velocity(BodyId id) const = 0;
    virtual void SetVelocity(BodyId id, const Vec3& v) = 0;
    virtual Vec3 AngularVelocity(BodyId id) const = 0;
    virtual void SetAngularVelocity(BodyId id, const Vec3& w) = 0;
    virtual bool IsSleeping(BodyId id) const = 0;
    virtual void WakeUp(BodyId id) = 0;

    // Containers.
    virtual ContainerId CreateContainer(GameObject& owner, const SphereContainerDef& def) = 0;
    virtual void SetContainer(ContainerId id, const SphereContainerDef& def) = 0;
    virtual void DestroyContainer(ContainerId id) = 0;

    // Nearest collider along the ray within maxDistance whose object's layer is in
    // layerMask (see LayerMask). Disabled colliders and inactive objects have no body and
    // are never hit; containers are never hit.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask = ~0u,
                                              TriggerQuery triggers = TriggerQuery::Hit) = 0;

    virtual Vec3 Gravity() const = 0;
    virtual void SetGravity(const Vec3& g) = 0;
    virtual PhysicsStats Stats() const = 0;
};

}  // namespace pl
