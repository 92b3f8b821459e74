// The play frame of the heaviest level of real play, with the shipped templates built by the
// game's own TemplateBuilders and the ball's BallPhysics. Egg levels would ask for 120 to 144
// objects but are capped by the 16 egg templates at 48; the largest piles in play are
// therefore the 108 objects (36 kinds) of the levels whose count is 30, of which level 11 is
// the first.
//
// Phases (each case checks that it measures the phase it names, or fails with the reason):
//   Moving   the second after the last object went in: the pile still packing, every body
//            awake;
//   Hover    a finger held on the pile at rest (up to five picking rays a frame), an object
//            under it;
//   Rest     the pile at rest, nothing touched: asleep in the game's set-up; in the set-ups
//            without sleeping, every body slower than the game's sleep speeds for half a
//            second, and still simulated;
//   Spawn    the whole spawn of the level, from StartNewLevel until the last object is in.
//
// Set-ups:
//   Game     the shipped physics: the SphereContainer wall with its settling pull, 24-point
//            hulls, sleeping.
//   Naive    the naive set-up on our own physics layer: the shipped glass mesh as a static
//            triangle-mesh sphere, 60-point hulls of the same meshes, plain gravity, no
//            sleeping. It shares the layer's narrowphase (exact hull boxes, the centre-line
//            pre-test, the GJK-EPA pair test, the hull margin, split impulse).
//   Plain    the same naive set-up in plain Bullet, with none of our layer: its default
//            collision configuration and dispatch, Bullet's own hull shape (60 points, its
//            default margin), the same glass mesh, masses, drags and frictions, no sleeping.
//            It starts from the Naive pile's poses and velocities at the end of its spawn and
//            then runs on its own; its frame is Bullet's step (and for Hover the five rays).
//
// Only the frame is timed (manual time); median_us is the median frame. Counters: objects on
// the ball, awake = bodies simulated on average over the timed frames, speed = their mean
// speed in units/s over those frames.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/Camera.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/PhysicsWorld.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/SphereContainer.h"

namespace {

using namespace pl;
using namespace pl::test;

constexpr int kHeaviestLevel = 11;
constexpr size_t kObjects = 108;
constexpr float kGlassRadius = 4.18f;  // the largest ball, as the fixture's camera makes it
constexpr int kNaiveHullPoints = 60;
constexpr int kMovingFrames = 60;
constexpr int kSettleLimit = 20 * 60;
// Still, for the set-ups that never sleep: what the game's world would put to sleep.
constexpr float kStillSpeed = 0.5f;
constexpr float kStillSpin = 0.8f;
constexpr int kStillFrames = 30;
// The picking rays of a held finger (GameManager::GetClickedObject): under it, then a finger's
// width up, down, left and right.
constexpr float kPickNudge = 30.0f;
constexpr float kPickDistance = 20.0f;

enum class Setup { Game, Naive, Plain };
enum class Phase { Moving, Hover, Rest };

struct Motion {
    int awake = 0;
    float meanSpeed = 0;
    bool still = false;  // every body under the still speeds
};

// --- our set-ups ---------------------------------------------------------------------------

std::unique_ptr<LevelFixture> MakeLevel(Setup setup) {
    // The largest ball, as on a phone whose camera sees the whole glass.
    auto f = std::make_unique<LevelFixture>(
        LevelFixtureDef{.cameraDistance = 13, .realContent = true, .allowSleep = setup == Setup::Game});
    if (setup != Setup::Game) {
        f->ball->GetComponent<SphereContainer>()->SetEnabled(false);
        GameObject& glass = f->scene->CreateObject("Glass", &f->ball->transform());
        if (const Mesh* ball = f->scene->GetResources().GetMesh("meshes/ball.mesh")) {
            glass.transform().SetLocalScale(2 * kGlassRadius);  // the mesh is a sphere of diameter 1
            glass.AddComponent<MeshCollider>(MeshColliderDef{.convex = false}).SetMesh(*ball);
        }
    }
    return f;
}

const Mesh* LookOf(const LevelFixture& f, const GameObject& go) {
    const MeshRenderer* look = go.GetComponent<MeshRenderer>();
    return look ? f.scene->GetResources().GetMesh(look->meshPath) : nullptr;
}

// The naive set-up's hulls: 60 points of each object's own mesh.
void WidenHulls(LevelFixture& f) {
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        GameObject& go = r->gameObject();
        MeshCollider* collider = go.GetComponent<MeshCollider>();
        const Mesh* mesh = LookOf(f, go);
        if (!collider || !mesh) continue;
        collider->SetMaxHullPoints(kNaiveHullPoints);
        collider->SetHullPoints(ConvexHullPoints::FromMesh(*mesh, kNaiveHullPoints));
    }
}

Motion MotionOf(const LevelFixture& f) {
    Motion m;
    m.still = true;
    double sum = 0;
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        const Rigidbody* rb = r->gameObject().GetComponent<Rigidbody>();
        if (!rb) continue;
        const float v = glm::length(rb->Velocity()), w = glm::length(rb->AngularVelocity());
        sum += v;
        m.still = m.still && v < kStillSpeed && w < kStillSpin;
    }
    m.awake = f.scene->Physics()->Stats().awakeBodies;
    m.meanSpeed = f.gm->DragableObjects().empty() ? 0 : float(sum / double(f.gm->DragableObjects().size()));
    return m;
}

// Frames until the pile is at rest as the set-up defines it; false if it never came to rest.
bool Settle(LevelFixture& f, Setup setup) {
    int stillFor = 0;
    for (int i = 0; i < kSettleLimit; ++i) {
        f.Frames(1);
        const Motion m = MotionOf(f);
        if (setup == Setup::Game) {
            if (m.awake == 0) return true;
        } else if ((stillFor = m.still ? stillFor + 1 : 0) >= kStillFrames) {
            return true;
        }
    }
    return false;
}

// --- plain Bullet --------------------------------------------------------------------------

class PlainBulletBall {
public:
    // The naive fixture's glass and objects as they are now, each with its velocity.
    explicit PlainBulletBall(const LevelFixture& f) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        const Transform& root = f.ball->transform();
        if (const Mesh* glass = f.scene->GetResources().GetMesh("meshes/ball.mesh")) {
            for (const MeshVertex& v : glass->vertices) {
                const Vec3 p = v.position * (2 * kGlassRadius);
                glassVertices_.insert(glassVertices_.end(), {p.x, p.y, p.z});
            }
            glassIndices_.assign(glass->indices.begin(), glass->indices.end());
            glassMesh_ = std::make_unique<btTriangleIndexVertexArray>(
                int(glassIndices_.size() / 3), glassIndices_.data(), int(3 * sizeof(int)),
                int(glass->vertices.size()), glassVertices_.data(), int(3 * sizeof(btScalar)));
            glassShape_ = std::make_unique<btBvhTriangleMeshShape>(glassMesh_.get(), true);
            Add(*glassShape_, Pose(root), 0, 0.5f, {}, {});
        }
        for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
            const GameObject& go = r->gameObject();
            const Mesh* mesh = LookOf(f, go);
            const Rigidbody* rb = go.GetComponent<Rigidbody>();
            const MeshCollider* collider = go.GetComponent<MeshCollider>();
            if (!mesh || !rb || !collider) continue;
            const std::vector<Vec3> points = ConvexHullPoints::FromMesh(*mesh, kNaiveHullPoints);
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->recalcLocalAabb();
            const Vec3 s = go.transform().LossyScale();
            hull->setLocalScaling(btVector3(s.x, s.y, s.z));
            btRigidBody& body = Add(*hull, Pose(go.transform()), rb->Mass(), collider->Friction(), rb->Velocity(),
                                    rb->AngularVelocity());
            body.setDamping(1 - std::exp(-rb->Drag()), 1 - std::exp(-rb->AngularDrag()));
            body.setActivationState(DISABLE_DEACTIVATION);
            dynamic_.push_back(&body);
            shapes_.push_back(std::move(hull));
        }
    }

    ~PlainBulletBall() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    size_t Objects() const { return dynamic_.size(); }

    void Step() { world_.stepSimulation(kPlayFrame, 4, kPlayFrame); }

    // The held finger's rays, nearest hit first, until one meets an object; whether one did.
    bool Pick(const Camera& camera, Vec2 finger) {
        const Vec2 offsets[] = {{0, 0}, {0, kPickNudge}, {0, -kPickNudge}, {-kPickNudge, 0}, {kPickNudge, 0}};
        for (const Vec2& offset : offsets) {
            const Ray ray = camera.ScreenPointToRay(finger + offset);
            const Vec3 to = ray.origin + glm::normalize(ray.direction) * kPickDistance;
            const btVector3 a(ray.origin.x, ray.origin.y, ray.origin.z), b(to.x, to.y, to.z);
            btCollisionWorld::ClosestRayResultCallback hit(a, b);
            // Past the glass, as the game's picking mask leaves it out.
            hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
            world_.rayTest(a, b, hit);
            if (hit.hasHit() && !hit.m_collisionObject->isStaticObject()) return true;
        }
        return false;
    }

    // Where the body nearest to `eye` is now.
    Vec3 NearestTo(const Vec3& eye) const {
        Vec3 best{0};
        float bestDistance = 1e30f;
        for (const btRigidBody* b : dynamic_) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            const Vec3 p{o.x(), o.y(), o.z()};
            if (glm::length(p - eye) < bestDistance) {
                bestDistance = glm::length(p - eye);
                best = p;
            }
        }
        return best;
    }

    Motion Moving() const {
        Motion m;
        m.still = true;
        double sum = 0;
        for (const btRigidBody* b : dynamic_) {
            const float v = b->getLinearVelocity().length(), w = b->getAngularVelocity().length();
            sum += v;
            m.awake += b->isActive() ? 1 : 0;
            m.still = m.still && v < kStillSpeed && w < kStillSpin;
        }
        m.meanSpeed = dynamic_.empty() ? 0 : float(sum / double(dynamic_.size()));
        return m;
    }

    bool Settle() {
        int stillFor = 0;
        for (int i = 0; i < kSettleLimit; ++i) {
            Step();
            if ((stillFor = Moving().still ? stillFor + 1 : 0) >= kStillFrames) return true;
        }
        return false;
    }

private:
    static btTransform Pose(const Transform& t) {
        const Vec3 p = t.Position();
        const Quat q = t.Rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    btRigidBody& Add(btCollisionShape& shape, const btTransform& pose, float mass, float friction, Vec3 v, Vec3 w) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        motions_.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions_.back().get(), &shape, inertia);
        info.m_friction = friction;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies_.back();
        body.setLinearVelocity(btVector3(v.x, v.y, v.z));
        body.setAngularVelocity(btVector3(w.x, w.y, w.z));
        world_.addRigidBody(&body);
        return body;
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<btScalar> glassVertices_;
    std::vector<int> glassIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> glassMesh_;
    std::unique_ptr<btBvhTriangleMeshShape> glassShape_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> dynamic_;
};

// --- one case ------------------------------------------------------------------------------

// A level ready for the phase's timed frames, or the reason it could not be made.
struct Prepared {
    std::unique_ptr<LevelFixture> level;
    std::unique_ptr<PlainBulletBall> plain;
    Vec2 finger{0};
    std::string error;
};

// Where a player would hold a finger: on the object nearest the camera (the piles of the
// set-ups lie in different places in the glass).
Vec2 FingerOn(const LevelFixture& f) {
    const Vec3 eye = f.camera->transform().Position();
    const DragableObject* nearest = nullptr;
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        if (!nearest || glm::length(r->transform().Position() - eye) < glm::length(nearest->transform().Position() - eye)) {
            nearest = r.Get();
        }
    }
    return nearest ? f.ScreenOf(nearest->transform().Position()) : f.scene->ScreenSize() * 0.5f;
}

Prepared Prepare(Setup setup, Phase phase) {
    Prepared p;
    p.level = MakeLevel(setup);
    LevelFixture& f = *p.level;
    f.StartLevel(kHeaviestLevel);
    if (f.gm->IsSpawning() || f.gm->DragableObjects().size() != kObjects) {
        p.error = "the level did not fill the ball with 108 objects (is the content generated?)";
        return p;
    }
    if (setup != Setup::Game) WidenHulls(f);
    if (setup == Setup::Plain) {
        p.plain = std::make_unique<PlainBulletBall>(f);
        if (p.plain->Objects() != kObjects) p.error = "plain Bullet did not get all 108 objects";
    }
    if (!p.error.empty() || phase == Phase::Moving) {
        const Motion m = p.plain ? p.plain->Moving() : MotionOf(f);
        if (p.error.empty() && size_t(m.awake) != kObjects) p.error = "not every body is awake after the spawn";
        return p;
    }
    const bool settled = p.plain ? p.plain->Settle() : Settle(f, setup);
    if (!settled) {
        p.error = setup == Setup::Game ? "the pile did not fall asleep within 20 s"
                                       : "the pile did not come to rest within 20 s";
        return p;
    }
    if (setup != Setup::Game) {
        const Motion m = p.plain ? p.plain->Moving() : MotionOf(f);
        if (size_t(m.awake) != kObjects) p.error = "a body of the no-sleeping set-up is asleep";
    }
    if (phase == Phase::Hover) {
        p.finger = FingerOn(f);
        bool onObject = false;
        if (p.plain) {
            p.finger = f.ScreenOf(p.plain->NearestTo(f.camera->transform().Position()));
            onObject = p.plain->Pick(*f.camera, p.finger);
        } else {
            f.Press(p.finger);
            f.Frames(1);
            onObject = f.gm->CurrentSelectedDragableObject().Get() != nullptr;
        }
        if (!onObject) p.error = "the held finger is on no object";
    }
    return p;
}

// Not inlined, so a profiler can collect exactly the timed frames (callgrind --toggle-collect).
[[gnu::noinline]] double TimedFrame(Prepared& p, Phase phase) {
    const auto t0 = std::chrono::steady_clock::now();
    if (p.plain) {
        p.plain->Step();
        if (phase == Phase::Hover) p.plain->Pick(*p.level->camera, p.finger);
    } else {
        p.level->scene->Tick(kPlayFrame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char* Label(Setup setup, Phase phase) {
    switch (phase) {
        case Phase::Moving: return "level 11, 108 objects, the second after the spawn, all awake";
        case Phase::Hover:
            return setup == Setup::Game ? "level 11, 108 objects fallen asleep, then a finger held on one"
                                        : "level 11, 108 objects still (none sleeps), finger held";
        case Phase::Rest:
            return setup == Setup::Game ? "level 11, 108 objects asleep" : "level 11, 108 objects still (none sleeps)";
    }
    return "";
}

void BM_HeaviestLevelFrame(benchmark::State& state, Setup setup, Phase phase) {
    std::vector<double> samples;
    double awakeSum = 0, speedSum = 0;
    Prepared p = Prepare(setup, phase);
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    int movingLeft = kMovingFrames;
    for (auto _ : state) {
        if (phase == Phase::Moving && movingLeft-- == 0) {
            state.PauseTiming();
            p = Prepare(setup, phase);
            movingLeft = kMovingFrames - 1;
            state.ResumeTiming();
            if (!p.error.empty()) {
                state.SkipWithError(p.error.c_str());
                break;
            }
        }
        const double s = TimedFrame(p, phase);
        state.SetIterationTime(s);
        samples.push_back(s);
        const Motion m = p.plain ? p.plain->Moving() : MotionOf(*p.level);
        awakeSum += m.awake;
        speedSum += m.meanSpeed;
        // At rest means at rest for every timed frame.
        if (phase == Phase::Rest && setup == Setup::Game && m.awake != 0 && !state.error_occurred()) {
            state.SkipWithError("a body woke up during the frames at rest");
        }
    }
    if (samples.empty() || state.error_occurred()) return;
    std::sort(samples.begin(), samples.end());
    const double n = double(samples.size());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["objects"] = double(kObjects);
    state.counters["awake"] = awakeSum / n;
    state.counters["speed"] = speedSum / n;
    state.SetLabel(Label(setup, phase));
}

// The spawn: StartNewLevel and every frame until the last object is in the ball.
void BM_HeaviestLevelSpawn(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = MakeLevel(Setup::Game);
        f->SetLevel(kHeaviestLevel);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        f->gm->StartNewLevel();
        for (int i = 0; i < 600 && (i < 10 || f->gm->IsSpawning()); ++i) f->scene->Tick(kPlayFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s);
        state.PauseTiming();
        const bool complete = !f->gm->IsSpawning() && f->gm->DragableObjects().size() == kObjects;
        f.reset();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the spawn did not put 108 objects in the ball within 10 s");
            return;
        }
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
    state.counters["objects"] = double(kObjects);
    state.SetLabel("level 11, StartNewLevel until the last of 108 objects is in");
}

}  // namespace

#define PL_LEVEL_FRAME(setup, phase, iterations)                                                  \
    BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, setup##_##phase, Setup::setup, Phase::phase)        \
        ->UseManualTime()                                                                         \
        ->Iterations(iterations)                                                                  \
        ->Unit(benchmark::kMicrosecond)

PL_LEVEL_FRAME(Game, Moving, 300);
PL_LEVEL_FRAME(Naive, Moving, 300);
PL_LEVEL_FRAME(Plain, Moving, 300);
PL_LEVEL_FRAME(Game, Hover, 600);
PL_LEVEL_FRAME(Naive, Hover, 600);
PL_LEVEL_FRAME(Plain, Hover, 600);
PL_LEVEL_FRAME(Game, Rest, 600);
PL_LEVEL_FRAME(Naive, Rest, 600);
PL_LEVEL_FRAME(Plain, Rest, 600);
BENCHMARK(BM_HeaviestLevelSpawn)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
