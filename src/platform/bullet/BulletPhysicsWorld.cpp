// Bullet backend of PhysicsWorld.
//
// Sections:
//   records         one per body and per container, in slot maps with generations
//   shapes          building, scaling, mass
//   filing          adding to and removing from the Bullet world, waking neighbours
//   transform sync  code moves, carried bodies, write-back after stepping
//   step            container pull, fixed steps, trigger enter/exit
//   queries         raycasts, stats
//
// Bullet's own world gravity stays zero: every body gets its gravity from us each frame,
// because inside a container with a pull it points to the ball's centre instead of down.
#include "platform/bullet/BulletPhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Log.h"
#include "platform/TriggerListener.h"
#include "platform/bullet/BulletContainerAlgorithm.h"
#include "platform/bullet/BulletContainerShape.h"
#include "platform/bullet/BulletDynamicsWorld.h"
#include "platform/bullet/BulletHullPairAlgorithm.h"
#include "platform/bullet/BulletHullShape.h"
#include "platform/bullet/BulletMath.h"
#include "platform/bullet/BulletMotionState.h"
#include "platform/bullet/BulletNearCallback.h"
#include "platform/bullet/BulletPairFilter.h"

namespace pl {

namespace {

// Hull margin in the hull's own units: the points are pulled in by it and Bullet adds it
// back around them, so the surface stays where the points were. Contacts shallower than
// twice the margin are settled by GJK alone; deeper ones need EPA, several times slower,
// and a pile under pressure rests at depths of a few hundredths (0.02 cost a quarter more
// per moving frame). Larger margins round the corners and let objects roll on for seconds.
// It scales with the object, so a body growing in from a tenth of its size is never fatter
// than drawn.
constexpr btScalar kHullMargin = 0.04f;
// Inside this distance from the centre the pull fades to zero, so the body nearest the
// centre does not flip direction at every step.
constexpr float kPullCore = 0.5f;
constexpr float kMinScale = 1e-4f;

bool SimulatedAsDynamic(const BodySettings& s) { return s.motion == BodyMotion::Dynamic && !s.isTrigger; }
bool DrivenByTransform(const BodySettings& s) {
    return s.motion == BodyMotion::Kinematic || (s.motion == BodyMotion::Dynamic && s.isTrigger);
}

Vec3 MaskLinear(const BodySettings& s, const Vec3& v) {
    return s.constraints == BodyConstraints::FreezeAll ? Vec3{0} : v;
}
Vec3 MaskAngular(const BodySettings& s, const Vec3& w) {
    return s.constraints == BodyConstraints::None ? w : Vec3{0};
}

BodySettings Sanitized(BodySettings s) {
    if (!(s.mass > 0) || !std::isfinite(s.mass)) s.mass = 1;
    if (!(s.drag > 0) || !std::isfinite(s.drag)) s.drag = 0;
    if (!(s.angularDrag > 0) || !std::isfinite(s.angularDrag)) s.angularDrag = 0;
    s.friction = std::max(0.0f, s.friction);
    s.restitution = std::clamp(s.restitution, 0.0f, 1.0f);
    return s;
}

// A shape and the storage it points into (triangle meshes reference their arrays).
// Moving a bundle keeps every buffer where it is.
struct ShapeBundle {
    ShapeKind kind = ShapeKind::Sphere;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

struct BodyRecord {
    uint32_t generation = 1;
    bool used = false;
    Ref<GameObject> owner;
    BodySettings settings;
    ShapeBundle shape;
    std::unique_ptr<BulletMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    // Velocity kept while the body is driven by its transform (kinematic, trigger).
    Vec3 heldVelocity{0};
    Vec3 heldAngular{0};
    // Gravity came from a container's pull at the last frame this body was awake.
    bool heldByPull = false;
    // Code woke or moved it since the last step: the pile it lies in has been disturbed.
    bool disturbed = false;
    // The transform as last synced or written back.
    uint32_t seenVersion = 0;
    Vec3 seenLocalPos{0};
    Quat seenLocalRot{1, 0, 0, 0};
    Vec3 seenWorldPos{0};
    Quat seenWorldRot{1, 0, 0, 0};
    Vec3 appliedScale{1};
    int layer = 0;
};

struct ContainerRecord {
    uint32_t generation = 1;
    bool used = false;
    Ref<GameObject> owner;
    SphereContainerDef def;
    std::unique_ptr<BulletContainerShape> shape;
    std::unique_ptr<btCollisionObject> object;
    uint32_t seenVersion = 0;
    // Seconds of game time since a body inside was last disturbed.
    float calm = 0;
};

struct TriggerPair {
    BodyId a, b;
    Ref<GameObject> ownerA, ownerB;
};

bool PairLess(const TriggerPair& x, const TriggerPair& y) {
    auto key = [](const TriggerPair& p) {
        return std::tuple(p.a.index, p.a.generation, p.b.index, p.b.generation);
    };
    return key(x) < key(y);
}
bool PairSame(const TriggerPair& x, const TriggerPair& y) { return x.a == y.a && x.b == y.b; }

}  // namespace

struct BulletPhysicsWorld::Impl {
    // Bullet pools collision algorithms in blocks sized for its own ones and does not check
    // the size in release builds: ours must be declared here or they overrun the pool.
    static btDefaultCollisionConstructionInfo CollisionInfo() {
        btDefaultCollisionConstructionInfo info;
        // Bullet's pools hold 4,096 contact manifolds and as many pair algorithms, and it
        // writes a link into every slot up front, so all of it is resident from the start.
        // The fullest ball peaks at about 1,000 manifolds and 1,400 overlapping pairs; a pool
        // that runs out hands out heap blocks instead, which changes nothing in the simulation.
        info.m_defaultMaxPersistentManifoldPoolSize = 2048;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
        info.m_customCollisionAlgorithmMaxElementSize =
            int(std::max(sizeof(BulletContainerAlgorithm), sizeof(BulletHullPairAlgorithm)));
        return info;
    }

    explicit Impl(const PhysicsWorldDef& d) : def(d), gravity(d.gravity) {
        world.setGravity(btVector3(0, 0, 0));
        world.getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
        // Every penetration is pushed out by position alone (split impulse), never by
        // velocity. Bullet's default does that only past 0.04 deep and turns shallower ones
        // into a velocity of up to half a unit a second, which in a pile pressed together by a
        // pull never dies down: measured, a ball of 99 objects kept every body awake and
        // moving 1 to 4 pixels a frame for good.
        world.getSolverInfo().m_splitImpulse = true;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // AABBs of sleeping bodies only change when we move them, and we update those.
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        BulletContainerAlgorithm::Register(dispatcher, containerFunc);
        BulletHullPairAlgorithm::Register(dispatcher, hullPairFunc);
        dispatcher.setNearCallback(&BulletNearCallback::Process);
        bodies.emplace_back();  // slot 0 is never used, so index 0 never names a body
        containers.emplace_back();
    }

    ~Impl() {
        for (BodyRecord& r : bodies) {
            if (r.used && r.body->isInWorld()) world.removeRigidBody(r.body.get());
        }
        for (ContainerRecord& c : containers) {
            if (c.used) world.removeCollisionObject(c.object.get());
        }
    }

    // --- records -------------------------------------------------------------------------

    BodyRecord* Find(BodyId id) {
        if (id.IsNull() || id.index >= bodies.size()) return nullptr;
        BodyRecord& r = bodies[id.index];
        return r.used && r.generation == id.generation ? &r : nullptr;
    }
    BodyRecord& Get(BodyId id) {
        BodyRecord* r = Find(id);
        PL_ASSERT(r != nullptr && "Stale or null BodyId: the body was destroyed; check IsValid or re-read Collider::Body");
        return *r;
    }
    ContainerRecord& Get(ContainerId id) {
        PL_ASSERT(!id.IsNull() && id.index < containers.size() && containers[id.index].used &&
                  containers[id.index].generation == id.generation &&
                  "Stale or null ContainerId: the container was destroyed");
        return containers[id.index];
    }

    void Warn(const std::string& text) {
        if (def.log) def.log->Warning(text);
    }

    static std::string NameOf(const BodyRecord& r) {
        const GameObject* go = r.owner.Get();
        return go ? "'" + go->Name() + "'" : "a body";
    }

    // Every wake-up that code causes goes through here, so the container the body lies in
    // knows that its pile has been disturbed and must settle again. Wake-ups that Bullet
    // spreads through a pile by itself are not disturbances.
    void Wake(BodyRecord& r) {
        touched = true;
        if (!SimulatedAsDynamic(r.settings)) return;
        r.body->activate(true);
        r.disturbed = true;
    }
    BodyRecord* RecordOf(const btCollisionObject* o) {
        if (!o || o->getUserIndex() != BulletPairFilter::kBody) return nullptr;
        return Find(BodyId{uint32_t(o->getUserIndex2()), uint32_t(o->getUserIndex3())});
    }

    // --- shapes --------------------------------------------------------------------------

    ShapeBundle MakeShape(const ShapeDef& s, const std::string& who) {
        ShapeBundle b;
        b.kind = s.kind;
        switch (s.kind) {
            case ShapeKind::Sphere:
                b.shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-3f));
                return b;
            case ShapeKind::Box: {
                const Vec3 h = glm::max(s.halfExtents, Vec3{1e-3f});
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                // The margin lies inside a box's extents; keep it thinner than the box.
                box->setMargin(std::min<btScalar>(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                b.shape = std::move(box);
                return b;
            }
            case ShapeKind::ConvexHull: {
                std::vector<Vec3> pts;
                Vec3 lo{1e30f}, hi{-1e30f};
                for (const Vec3& p : s.points) {
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
                    pts.push_back(p);
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                if (pts.size() < 4) break;
                const Vec3 centre = (lo + hi) * 0.5f;
                auto hull = std::make_unique<BulletHullShape>();
                for (const Vec3& p : pts) {
                    const float d = glm::length(p - centre);
                    // Keep at least half of a point's reach so thin objects stay solid.
                    const float keep = d > 0 ? std::max(0.5f, (d - kHullMargin) / d) : 1.0f;
                    hull->addPoint(ToBt(centre + (p - centre) * keep), false);
                }
                hull->Pack();
                hull->setMargin(kHullMargin);
                b.shape = std::move(hull);
                return b;
            }
            case ShapeKind::TriangleMesh: {
                const size_t nv = s.points.size();
                bool ok = nv >= 3 && s.indices.size() >= 3 && s.indices.size() % 3 == 0;
                for (uint32_t i : s.indices) ok = ok && i < nv;
                if (!ok) break;
                b.vertices.reserve(nv * 3);
                for (const Vec3& p : s.points) b.vertices.insert(b.vertices.end(), {p.x, p.y, p.z});
                b.indices.assign(s.indices.begin(), s.indices.end());
                b.mesh = std::make_unique<btTriangleIndexVertexArray>(int(b.indices.size() / 3), b.indices.data(),
                                                                      int(3 * sizeof(int)), int(nv), b.vertices.data(),
                                                                      int(3 * sizeof(btScalar)));
                b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
                return b;
            }
        }
        Warn("Physics: the shape of " + who + " is unusable (too few or bad points); colliding as a sphere");
        b = ShapeBundle{};
        b.kind = ShapeKind::Sphere;
        b.shape = std::make_unique<btSphereShape>(0.5f);
        return b;
    }

    void UpdateMass(BodyRecord& r) {
        if (SimulatedAsDynamic(r.settings)) {
            btVector3 inertia(0, 0, 0);
            r.shape.shape->calculateLocalInertia(r.settings.mass, inertia);
            r.body->setMassProps(r.settings.mass, inertia);
        } else {
            r.body->setMassProps(0, btVector3(0, 0, 0));
        }
        r.body->updateInertiaTensor();
    }

    void ApplyScale(BodyRecord& r, const Vec3& scale) {
        Vec3 s = glm::max(glm::abs(scale), Vec3{kMinScale});
        // A sphere stays a sphere: it takes the largest axis.
        if (r.shape.kind == ShapeKind::Sphere) s = Vec3{std::max({s.x, s.y, s.z})};
        r.shape.shape->setLocalScaling(ToBt(s));
        if (r.shape.kind == ShapeKind::ConvexHull) r.shape.shape->setMargin(kHullMargin * std::min({s.x, s.y, s.z}));
        r.appliedScale = scale;
        touched = true;
        UpdateMass(r);
        if (r.body->isInWorld()) {
            world.updateSingleAabb(r.body.get());
            // A growing body pushes its neighbours; it must be awake to do so.
            Wake(r);
        }
    }

    // Flags, mass, damping and constraint factors from the settings. Changing the motion
    // or trigger flag of a body that is in the world needs Refile, not this alone.
    void Configure(BodyRecord& r) {
        const BodySettings& s = r.settings;
        btRigidBody& b = *r.body;
        touched = true;
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                      btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_NO_CONTACT_RESPONSE));
        UpdateMass(r);  // a zero mass marks the body static
        int flags = b.getCollisionFlags();
        if (DrivenByTransform(s)) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.setCollisionFlags(flags);
        b.setFlags(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        b.setFriction(s.friction);
        b.setRestitution(s.restitution);
        b.setDamping(1 - std::exp(-s.drag), 1 - std::exp(-s.angularDrag));
        const btScalar lin = s.constraints == BodyConstraints::FreezeAll ? 0 : 1;
        const btScalar ang = s.constraints == BodyConstraints::None ? 1 : 0;
        b.setLinearFactor(btVector3(lin, lin, lin));
        b.setAngularFactor(btVector3(ang, ang, ang));
        b.setSleepingThresholds(def.sleepLinearSpeed, def.sleepAngularSpeed);
        if (!SimulatedAsDynamic(s)) {
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    // --- filing --------------------------------------------------------------------------

    // Bodies resting on `object` lose their support when it goes: wake them so they fall.
    void WakeContacts(const btCollisionObject* object) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* other =
                m->getBody0() == object ? m->getBody1() : (m->getBody1() == object ? m->getBody0() : nullptr);
            if (other && !other->isStaticOrKinematicObject()) {
                if (BodyRecord* r = RecordOf(other)) Wake(*r);
            }
        }
    }

    void AddToWorld(BodyRecord& r) {
        world.addRigidBody(r.body.get(), int(LayerMask::Of(r.layer)), -1);
        touched = true;
        if (SimulatedAsDynamic(r.settings)) {
            r.disturbed = true;
            if (def.allowSleep) {
                r.body->forceActivationState(ACTIVE_TAG);
                r.body->setDeactivationTime(0);
            } else {
                r.body->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
    }

    void RemoveFromWorld(BodyRecord& r) {
        if (!r.body->isInWorld()) return;
        touched = true;
        WakeContacts(r.body.get());
        world.removeRigidBody(r.body.get());
    }

    // Motion or trigger flag changed: pairs admitted under the old rules must go.
    void Refile(BodyRecord& r) {
        RemoveFromWorld(r);
        Configure(r);
        AddToWorld(r);
    }

    // --- transform sync ------------------------------------------------------------------

    void Snapshot(BodyRecord& r, const Transform& t) {
        r.seenVersion = t.Version();
        r.seenLocalPos = t.LocalPosition();
        r.seenLocalRot = t.LocalRotation();
        r.seenWorldPos = t.Position();
        r.seenWorldRot = t.Rotation();
    }

    // Code put the object somewhere: the body goes exactly there.
    void Teleport(BodyRecord& r, const Vec3& p, const Quat& q) {
        const btTransform pose = ToBt(p, q);
        btRigidBody& b = *r.body;
        touched = true;
        // Kinematic bodies are read from their motion state at each step, which also gives
        // them the velocity they push with; setting the body too keeps queries current.
        r.motion->SetPose(pose);
        b.setWorldTransform(pose);
        if (SimulatedAsDynamic(r.settings)) {
            b.setInterpolationWorldTransform(pose);
            Wake(r);
        } else if (DrivenByTransform(r.settings)) {
            b.activate(true);
        }
        if (b.isInWorld()) world.updateSingleAabb(&b);
    }

    // An ancestor moved and took the object along: apply that motion to where the body
    // really is (the transform shows the interpolated pose, up to a step behind) and turn
    // its velocity with it.
    void Carry(BodyRecord& r, const Vec3& p, const Quat& q) {
        const btTransform delta = ToBt(p, q) * ToBt(r.seenWorldPos, r.seenWorldRot).inverse();
        btRigidBody& b = *r.body;
        touched = true;
        b.setWorldTransform(delta * b.getWorldTransform());
        b.setInterpolationWorldTransform(delta * b.getInterpolationWorldTransform());
        r.motion->SetPose(delta * r.motion->Pose());
        b.setLinearVelocity(delta.getBasis() * b.getLinearVelocity());
        b.setAngularVelocity(delta.getBasis() * b.getAngularVelocity());
        b.setInterpolationLinearVelocity(b.getLinearVelocity());
        b.setInterpolationAngularVelocity(b.getAngularVelocity());
        // A pile held by a pull is in balance at any angle and may sleep on; under plain
        // gravity the turned pile has to fall again.
        if (!r.heldByPull) Wake(r);
        if (b.isInWorld()) world.updateSingleAabb(&b);
    }

    void SyncBody(BodyRecord& r) {
        GameObject* go = r.owner.Get();
        if (!go) return;  // its collider removes the body when the object goes
        if (go->Layer() != r.layer) {
            r.layer = go->Layer();
            touched = true;
            if (btBroadphaseProxy* proxy = r.body->getBroadphaseHandle()) {
                proxy->m_collisionFilterGroup = int(LayerMask::Of(r.layer));
            }
        }
        Transform& t = go->transform();
        if (t.Version() == r.seenVersion) return;
        const Vec3 scale = t.LossyScale();
        if (scale != r.appliedScale) ApplyScale(r, scale);
        const Vec3 p = t.Position();
        const Quat q = t.Rotation();
        if (p != r.seenWorldPos || q != r.seenWorldRot) {
            const bool carried = t.LocalPosition() == r.seenLocalPos && t.LocalRotation() == r.seenLocalRot;
            if (carried && SimulatedAsDynamic(r.settings)) {
                Carry(r, p, q);
            } else {
                Teleport(r, p, q);
            }
        }
        Snapshot(r, t);
    }

    void SyncContainer(ContainerRecord& c) {
        GameObject* go = c.owner.Get();
        if (!go || go->transform().Version() == c.seenVersion) return;
        const Transform& t = go->transform();
        c.object->setWorldTransform(ToBt(t.Position(), t.Rotation()));
        world.updateSingleAabb(c.object.get());
        c.seenVersion = t.Version();
        touched = true;
    }

    void SyncAll() {
        for (ContainerRecord& c : containers) {
            if (c.used) SyncContainer(c);
        }
        for (BodyRecord& r : bodies) {
            if (r.used) SyncBody(r);
        }
    }

    void WriteBack() {
        for (uint32_t index : written) {
            BodyRecord& r = bodies[index];
            if (!r.used) continue;
            r.motion->ClearWritten();
            if (!SimulatedAsDynamic(r.settings)) continue;
            GameObject* go = r.owner.Get();
            if (!go) continue;
            const btTransform& pose = r.motion->Pose();
            go->transform().SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
            Snapshot(r, go->transform());
        }
        written.clear();
    }

    // --- step ----------------------------------------------------------------------------

    // How far a container's pile has gone into settling: 0 while it is free to move, up to
    // 1 once the pull is gone and the drag at its rest value.
    static float Settling(const ContainerRecord& c) {
        const SphereContainerDef& d = c.def;
        if (!(d.settleFor > 0)) return 0;
        return std::clamp((c.calm - d.settleAfter) / d.settleFor, 0.0f, 1.0f);
    }

    const ContainerRecord* Holding(const Vec3& p) const {
        for (const ContainerRecord& c : containers) {
            if (!c.used || !(c.def.pull > 0)) continue;
            if (glm::length(ToVec3(c.object->getWorldTransform().getOrigin()) - p) <= c.def.radius) return &c;
        }
        return nullptr;
    }

    // A container's calm clock starts again when a body inside it was disturbed.
    void AdvanceCalm(float gameDt) {
        for (ContainerRecord& c : containers) {
            if (c.used) c.calm += gameDt;
        }
        for (BodyRecord& r : bodies) {
            if (!r.used || !r.disturbed) continue;
            r.disturbed = false;
            if (const ContainerRecord* c = Holding(ToVec3(r.body->getWorldTransform().getOrigin()))) {
                const_cast<ContainerRecord*>(c)->calm = 0;
            }
        }
    }

    void ApplyGravity() {
        for (BodyRecord& r : bodies) {
            if (!r.used || !SimulatedAsDynamic(r.settings) || !r.body->isActive()) continue;
            Vec3 g{0};
            float drag = r.settings.drag, angularDrag = r.settings.angularDrag;
            r.heldByPull = false;
            if (r.settings.useGravity) {
                g = gravity;
                const Vec3 p = ToVec3(r.body->getWorldTransform().getOrigin());
                if (const ContainerRecord* c = Holding(p)) {
                    const Vec3 toCentre = ToVec3(c->object->getWorldTransform().getOrigin()) - p;
                    const float d = glm::length(toCentre);
                    const float settled = Settling(*c);
                    const float restPull = std::clamp(c->def.restPull, 0.0f, 1.0f);
                    g = toCentre / std::max(d, kPullCore) * c->def.pull * (1 - settled * (1 - restPull));
                    drag += (std::max(drag, c->def.restDrag) - drag) * settled;
                    angularDrag += (std::max(angularDrag, c->def.restDrag) - angularDrag) * settled;
                    r.heldByPull = true;
                }
            }
            r.body->setGravity(ToBt(g));
            r.body->setDamping(1 - std::exp(-drag), 1 - std::exp(-angularDrag));
        }
    }

    void WakeInside(const ContainerRecord& c, float radius) {
        const btVector3 centre = c.object->getWorldTransform().getOrigin();
        for (BodyRecord& r : bodies) {
            if (r.used && SimulatedAsDynamic(r.settings) &&
                (r.body->getWorldTransform().getOrigin() - centre).length() <= radius) {
                Wake(r);
            }
        }
    }

    static void Notify(GameObject& self, GameObject& other, bool enter) {
        const auto& components = self.Components();
        // Index loop: a listener may add components.
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* listener = dynamic_cast<TriggerListener*>(c)) {
                if (enter) {
                    listener->OnTriggerEnter(other);
                } else {
                    listener->OnTriggerExit(other);
                }
            }
        }
    }

    void DispatchTriggers() {
        std::vector<TriggerPair> now;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->getUserIndex() != BulletPairFilter::kBody || b->getUserIndex() != BulletPairFilter::kBody) continue;
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            bool touching = false;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
            if (!touching) continue;
            BodyId ia{uint32_t(a->getUserIndex2()), uint32_t(a->getUserIndex3())};
            BodyId ib{uint32_t(b->getUserIndex2()), uint32_t(b->getUserIndex3())};
            if (ib.index < ia.index) std::swap(ia, ib);
            now.push_back({ia, ib, bodies[ia.index].owner, bodies[ib.index].owner});
        }
        std::sort(now.begin(), now.end(), PairLess);
        now.erase(std::unique(now.begin(), now.end(), PairSame), now.end());

        std::vector<TriggerPair> exits, enters;
        std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits),
                            PairLess);
        std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters),
                            PairLess);
        overlaps = std::move(now);
        // Listeners may move, disable or destroy anything: every call re-checks both ends.
        auto deliver = [](const std::vector<TriggerPair>& pairs, bool enter) {
            for (const TriggerPair& p : pairs) {
                if (GameObject* a = p.ownerA.Get(); a) {
                    if (GameObject* b = p.ownerB.Get(); b) Notify(*a, *b, enter);
                }
                if (GameObject* b = p.ownerB.Get(); b) {
                    if (GameObject* a = p.ownerA.Get(); a) Notify(*b, *a, enter);
                }
            }
        };
        deliver(exits, false);
        deliver(enters, true);
    }

    // Bullet's quiet time before sleeping is one process-wide value (gDeactivationTime, two
    // seconds) that we leave alone; each body's own quiet-time counter is advanced faster
    // instead, so the world's sleepDelay holds without touching other worlds.
    void HastenSleep(int stepsRun) {
        if (!def.allowSleep || !(def.sleepDelay > 0) || def.sleepDelay >= gDeactivationTime) return;
        const btScalar extra = btScalar(stepsRun) * def.fixedTimeStep * (gDeactivationTime / def.sleepDelay - 1);
        for (BodyRecord& r : bodies) {
            if (!r.used || !SimulatedAsDynamic(r.settings)) continue;
            btRigidBody& b = *r.body;
            // A counter above zero means the body was quiet at its last step.
            if (b.getActivationState() == ACTIVE_TAG && b.getDeactivationTime() > 0) {
                b.setDeactivationTime(b.getDeactivationTime() + extra);
            }
        }
    }

    void Step(float gameDt) {
        SyncAll();
        AdvanceCalm(gameDt);
        // Only Bullet's steps and our own calls (which mark the world touched) change whether
        // a body sleeps, so a world untouched since a step left it all asleep still is.
        const bool still = !touched && asleep;
        touched = false;
        if (!still) ApplyGravity();  // only awake bodies take it
        // A pile at rest costs only the broadphase's upkeep, from the second step that finds
        // everything asleep and untouched: the first one settles the sleepers' predicted poses
        // and velocities, which the later ones would only compute again.
        world.SetQuiet(def.skipQuietSteps && still && restedOnce);
        const int manifolds = dispatcher.getNumManifolds();
        steps = gameDt > 0 ? world.stepSimulation(gameDt, std::max(1, def.maxSubSteps), def.fixedTimeStep) : 0;
        if (!still) {
            restedOnce = false;
        } else if (steps > 0) {
            restedOnce = true;
        }
        if (!world.Quiet()) HastenSleep(steps);  // it only hastens awake bodies
        WriteBack();
        // A quiet step makes no contacts; unless the broadphase dropped a pair (and its
        // manifold with it), the triggers' overlaps are those of the last step.
        if (steps > 0 && !(world.Quiet() && dispatcher.getNumManifolds() == manifolds)) DispatchTriggers();
        if (!world.Quiet()) asleep = world.AllAsleep();
    }

    PhysicsWorldDef def;
    Vec3 gravity;
    // Declared before the Bullet world so that they outlive it.
    BulletPairFilter filter;
    BulletContainerAlgorithm::CreateFunc containerFunc;
    BulletHullPairAlgorithm::CreateFunc hullPairFunc;
    btDefaultCollisionConfiguration config{CollisionInfo()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<BodyRecord> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ContainerRecord> containers;
    std::vector<uint32_t> freeContainers;
    // Bodies whose motion state Bullet wrote during this frame's steps.
    std::vector<uint32_t> written;
    // Trigger pairs overlapping after the last step, sorted.
    std::vector<TriggerPair> overlaps;
    int steps = 0;
    // Code changed something in the world since the last step (woke, moved, added, removed,
    // reshaped a body or a container).
    bool touched = true;
    // The last step that ran found everything asleep and untouched.
    bool restedOnce = false;
    // Every collision object slept when the last step that was not quiet ended.
    bool asleep = false;
};

// --- public interface ------------------------------------------------------------------

BulletPhysicsWorld::BulletPhysicsWorld(const PhysicsWorldDef& def) : impl_(std::make_unique<Impl>(def)) {}

BulletPhysicsWorld::~BulletPhysicsWorld() = default;

void BulletPhysicsWorld::Step(float gameDt) { impl_->Step(gameDt); }

void BulletPhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

BodyId BulletPhysicsWorld::CreateBody(GameObject& owner, const BodyDef& def) {
    PL_ASSERT(!owner.IsDestroyed() && "CreateBody needs a live owner object");
    Impl& w = *impl_;
    const BodySettings settings = Sanitized(def.settings);
    PL_ASSERT(!(def.shape.kind == ShapeKind::TriangleMesh && SimulatedAsDynamic(settings)) &&
              "A triangle-mesh body cannot be dynamic: use a convex hull, or make it kinematic or static");
    uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = uint32_t(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyRecord& r = w.bodies[index];
    r.used = true;
    r.owner = Ref<GameObject>(owner);
    r.settings = settings;
    r.layer = owner.Layer();
    r.heldVelocity = MaskLinear(settings, def.velocity);
    r.heldAngular = MaskAngular(settings, def.angularVelocity);
    r.heldByPull = false;
    r.shape = w.MakeShape(def.shape, "'" + owner.Name() + "'");

    Transform& t = owner.transform();
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    r.motion = std::make_unique<BulletMotionState>(pose, w.written, index);
    btRigidBody::btRigidBodyConstructionInfo info(0, r.motion.get(), r.shape.shape.get(), btVector3(0, 0, 0));
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserIndex(BulletPairFilter::kBody);
    r.body->setUserIndex2(int(index));
    r.body->setUserIndex3(int(r.generation));
    w.ApplyScale(r, t.LossyScale());
    w.Configure(r);
    w.AddToWorld(r);
    if (SimulatedAsDynamic(settings)) {
        r.body->setLinearVelocity(ToBt(r.heldVelocity));
        r.body->setAngularVelocity(ToBt(r.heldAngular));
    }
    w.Snapshot(r, t);
    return BodyId{index, r.generation};
}

void BulletPhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord& r = w.Get(id);
    w.RemoveFromWorld(r);
    r.body.reset();
    r.motion.reset();
    r.shape = ShapeBundle{};
    r.owner.Reset();
    r.used = false;
    if (++r.generation == 0) r.generation = 1;
    w.freeBodies.push_back(id.index);
}

bool BulletPhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }

void BulletPhysicsWorld::SetShape(BodyId id, const ShapeDef& shape) {
    Impl& w = *impl_;
    BodyRecord& r = w.Get(id);
    PL_ASSERT(!(shape.kind == ShapeKind::TriangleMesh && SimulatedAsDynamic(r.settings)) &&
              "A triangle-mesh body cannot be dynamic: use a convex hull, or make it kinematic or static");
    const bool inWorld = r.body->isInWorld();
    if (inWorld) w.RemoveFromWorld(r);
    ShapeBundle next = w.MakeShape(shape, Impl::NameOf(r));
    r.body->setCollisionShape(next.shape.get());
    r.shape = std::move(next);
    w.ApplyScale(r, r.appliedScale);
    if (inWorld) w.AddToWorld(r);
}

void BulletPhysicsWorld::SetSettings(BodyId id, const BodySettings& settingsIn) {
    Impl& w = *impl_;
    BodyRecord& r = w.Get(id);
    const BodySettings s = Sanitized(settingsIn);
    PL_ASSERT(!(r.shape.kind == ShapeKind::TriangleMesh && SimulatedAsDynamic(s)) &&
              "A triangle-mesh body cannot be dynamic: use a convex hull, or make it kinematic or static");
    const BodySettings old = r.settings;
    const bool wasDynamic = SimulatedAsDynamic(old), nowDynamic = SimulatedAsDynamic(s);
    if (wasDynamic) {
        r.heldVelocity = ToVec3(r.body->getLinearVelocity());
        r.heldAngular = ToVec3(r.body->getAngularVelocity());
    }
    r.settings = s;
    if (old.motion != s.motion || old.isTrigger != s.isTrigger) {
        if (DrivenByTransform(s)) {
            // From now on the transform is the truth: start from what is drawn.
            const btTransform pose = ToBt(r.seenWorldPos, r.seenWorldRot);
            r.motion->SetPose(pose);
            r.body->setWorldTransform(pose);
            r.body->setInterpolationWorldTransform(pose);
        }
        w.Refile(r);
    } else {
        w.Configure(r);
    }
    r.heldVelocity = MaskLinear(s, r.heldVelocity);
    r.heldAngular = MaskAngular(s, r.heldAngular);
    if (nowDynamic && s.constraints != old.constraints && s.constraints != BodyConstraints::None) {
        // The drawn pose trails the stepped one by up to a step; a body frozen now stays
        // where the player sees it rather than jumping that step ahead.
        btTransform pose = r.body->getWorldTransform();
        pose.setRotation(ToBt(r.seenWorldRot));
        if (s.constraints == BodyConstraints::FreezeAll) pose.setOrigin(ToBt(r.seenWorldPos));
        r.body->setWorldTransform(pose);
        r.motion->SetPose(pose);
        w.world.updateSingleAabb(r.body.get());
    }
    if (nowDynamic) {
        r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
        r.body->setLinearVelocity(ToBt(r.heldVelocity));
        r.body->setAngularVelocity(ToBt(r.heldAngular));
        r.body->setInterpolationLinearVelocity(r.body->getLinearVelocity());
        r.body->setInterpolationAngularVelocity(r.body->getAngularVelocity());
        w.Wake(r);
    }
}

const BodySettings& BulletPhysicsWorld::Settings(BodyId id) const { return impl_->Get(id).settings; }

Vec3 BulletPhysicsWorld::Velocity(BodyId id) const {
    const BodyRecord& r = impl_->Get(id);
    return SimulatedAsDynamic(r.settings) ? ToVec3(r.body->getLinearVelocity()) : r.heldVelocity;
}

void BulletPhysicsWorld::SetVelocity(BodyId id, const Vec3& v) {
    BodyRecord& r = impl_->Get(id);
    impl_->touched = true;
    const Vec3 masked = MaskLinear(r.settings, v);
    if (SimulatedAsDynamic(r.settings)) {
        r.body->setLinearVelocity(ToBt(masked));
        if (masked != Vec3{0}) impl_->Wake(r);
    } else {
        r.heldVelocity = masked;
    }
}

Vec3 BulletPhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord& r = impl_->Get(id);
    return SimulatedAsDynamic(r.settings) ? ToVec3(r.body->getAngularVelocity()) : r.heldAngular;
}

void BulletPhysicsWorld::SetAngularVelocity(BodyId id, const Vec3& w) {
    BodyRecord& r = impl_->Get(id);
    impl_->touched = true;
    const Vec3 masked = MaskAngular(r.settings, w);
    if (SimulatedAsDynamic(r.settings)) {
        r.body->setAngularVelocity(ToBt(masked));
        if (masked != Vec3{0}) impl_->Wake(r);
    } else {
        r.heldAngular = masked;
    }
}

bool BulletPhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord& r = impl_->Get(id);
    return SimulatedAsDynamic(r.settings) && r.body->getActivationState() == ISLAND_SLEEPING;
}

void BulletPhysicsWorld::WakeUp(BodyId id) {
    BodyRecord& r = impl_->Get(id);
    impl_->Wake(r);
}

ContainerId BulletPhysicsWorld::CreateContainer(GameObject& owner, const SphereContainerDef& def) {
    PL_ASSERT(!owner.IsDestroyed() && "CreateContainer needs a live owner object");
    Impl& w = *impl_;
    uint32_t index;
    if (!w.freeContainers.empty()) {
        index = w.freeContainers.back();
        w.freeContainers.pop_back();
    } else {
        index = uint32_t(w.containers.size());
        w.containers.emplace_back();
    }
    ContainerRecord& c = w.containers[index];
    c.used = true;
    c.owner = Ref<GameObject>(owner);
    c.def = def;
    c.shape = std::make_unique<BulletContainerShape>(std::max(def.radius, 1e-3f));
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    const Transform& t = owner.transform();
    c.object->setWorldTransform(ToBt(t.Position(), t.Rotation()));
    c.object->setFriction(std::max(0.0f, def.friction));
    c.object->setRestitution(std::clamp(def.restitution, 0.0f, 1.0f));
    c.object->setUserIndex(BulletPairFilter::kContainer);
    c.object->setUserIndex2(int(index));
    // Group 0: no ray mask selects it. The pair filter decides what it meets.
    w.world.addCollisionObject(c.object.get(), 0, -1);
    // Static and asleep, so Bullet skips its pairs with sleeping bodies.
    c.object->setActivationState(ISLAND_SLEEPING);
    c.seenVersion = t.Version();
    w.touched = true;
    w.WakeInside(c, c.def.radius);
    return ContainerId{index, c.generation};
}

void BulletPhysicsWorld::SetContainer(ContainerId id, const SphereContainerDef& def) {
    Impl& w = *impl_;
    ContainerRecord& c = w.Get(id);
    const float reach = std::max(c.def.radius, def.radius);
    c.def = def;
    c.shape->SetRadius(std::max(def.radius, 1e-3f));
    c.object->setFriction(std::max(0.0f, def.friction));
    c.object->setRestitution(std::clamp(def.restitution, 0.0f, 1.0f));
    w.world.updateSingleAabb(c.object.get());
    w.touched = true;
    w.WakeInside(c, reach);
}

void BulletPhysicsWorld::DestroyContainer(ContainerId id) {
    Impl& w = *impl_;
    ContainerRecord& c = w.Get(id);
    w.touched = true;
    w.WakeInside(c, c.def.radius);
    w.WakeContacts(c.object.get());
    w.world.removeCollisionObject(c.object.get());
    c.object.reset();
    c.shape.reset();
    c.owner.Reset();
    c.used = false;
    if (++c.generation == 0) c.generation = 1;
    w.freeContainers.push_back(id.index);
}

std::optional<RaycastHit> BulletPhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                      TriggerQuery triggers) {
    Impl& w = *impl_;
    const float len = glm::length(ray.direction);
    if (!(maxDistance > 0) || !(len > 0) || layerMask == 0) return std::nullopt;
    w.SyncAll();
    const Vec3 dir = ray.direction / len;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, bool skipTriggers)
            : ClosestRayResultCallback(a, b), skipTriggers_(skipTriggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Bullet requires the body's own mask to include the ray's group: bodies take
            // every group, and the ray claims all of them.
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o->getUserIndex() == BulletPairFilter::kBody && !(skipTriggers_ && !o->hasContactResponse());
        }
        bool skipTriggers_;
    } callback(from, to, triggers == TriggerQuery::Ignore);
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = int(layerMask);
    w.world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;

    const btCollisionObject* o = callback.m_collisionObject;
    const BodyId id{uint32_t(o->getUserIndex2()), uint32_t(o->getUserIndex3())};
    const BodyRecord* r = w.Find(id);
    if (!r) return std::nullopt;
    RaycastHit hit;
    hit.gameObject = r->owner;
    hit.body = id;
    hit.point = ToVec3(callback.m_hitPointWorld);
    const btVector3 n = callback.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? ToVec3(n.normalized()) : -dir;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return hit;
}

Vec3 BulletPhysicsWorld::Gravity() const { return impl_->gravity; }

void BulletPhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = g;
    for (BodyRecord& r : impl_->bodies) {
        if (r.used) impl_->Wake(r);
    }
}

PhysicsStats BulletPhysicsWorld::Stats() const {
    PhysicsStats s;
    for (const BodyRecord& r : impl_->bodies) {
        if (!r.used) continue;
        ++s.bodies;
        if (SimulatedAsDynamic(r.settings)) {
            ++s.dynamicBodies;
            if (r.body->isActive()) ++s.awakeBodies;
        }
    }
    for (const ContainerRecord& c : impl_->containers) s.containers += c.used ? 1 : 0;
    s.stepsLastFrame = impl_->steps;
    s.quietStepsLastFrame = impl_->world.Quiet() ? impl_->steps : 0;
    return s;
}

}  // namespace pl
