// One engine frame (Scene::Tick) of the ball with 108 objects (the most a real level has),
// physics included, on lumpy stand-in objects (the level benchmark, pl_bench_level, uses the
// shipped templates).
//
//   Tuned    the game's set-up: SphereContainer wall with the game's settling pull
//            (BallPhysics), 24-point hulls, settled bodies sleep.
//   Naive    the reference it replaced: a static triangle-mesh sphere (1280 triangles)
//            around 60-point hulls under plain gravity, nothing ever sleeps. It runs on
//            the same backend, so it shares the narrowphase savings (exact hull boxes,
//            the centre-line pre-test, the hull margin) and differs only in its set-up.
//
//   Release  the frames of the release: one object, then two a frame, each growing in from a
//            tenth of its size at the spawn point (fewer than 108 objects for most of it);
//   Moving   the second after the last release: all 108 objects in, the pile still settling;
//   Settled  frames once the pile has come to rest: asleep (Tuned), or every body slower
//            than the sleep speeds for half a second (Naive, where nothing sleeps). A pile
//            that does not come to rest within 20 s, or wakes up, fails the case.
//
// Only Tick is timed (manual time). Counters: median_us and p99_us over the timed frames,
// awake = dynamic bodies still simulated, on average over those frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "gameplay/BallPhysics.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/MeshCollider.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereContainer.h"
#include "platform/bullet/BulletPhysicsWorld.h"

using namespace pl;

namespace {

constexpr int kObjects = 108;
constexpr float kRadius = 4.18f;  // the largest ball the game makes
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kObjectScale = 1.1f;

enum class Setup { Tuned, Naive };
enum class Phase { Release, Moving, Settled };

// The spawn tween: 0.1x to 1x of the full scale in 0.3 s of game time.
class GrowIn : public Component {
public:
    explicit GrowIn(float full) : full_(full) {}
    void Update() override {
        if (t_ >= 0.3f) return;
        t_ = std::min(0.3f, t_ + scene().Time().deltaTime());
        transform().SetLocalScale(full_ * (0.1f + 0.9f * t_ / 0.3f));
    }

private:
    float full_;
    float t_ = 0;
};

// Lumpy objects about a unit across, like the collectables' meshes.
std::vector<Vec3> Blob(uint64_t seed) {
    Random rng(seed);
    const Vec3 radii{rng.Range(0.38f, 0.52f), rng.Range(0.3f, 0.5f), rng.Range(0.35f, 0.52f)};
    std::vector<Vec3> pts;
    for (int i = 0; i < 200; ++i) {
        Vec3 d = rng.InsideUnitSphere();
        if (glm::length(d) < 1e-3f) d = Vec3{1, 0, 0};
        pts.push_back(glm::normalize(d) * radii * rng.Range(0.92f, 1.0f));
    }
    return pts;
}

// An icosphere subdivided three times, as the glass of the naive ball.
Mesh Icosphere(float radius) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<uint32_t> f{0, 11, 5, 0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                            4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9,  4, 3,  4,  2, 3, 2, 6, 3,
                            6, 8, 3,  8, 9,  4, 9, 5, 2, 4, 11, 6, 2,  10, 8,  6, 7, 9, 8, 1};
    for (int level = 0; level < 3; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto middle = [&](uint32_t a, uint32_t b) {
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back((v[a] + v[b]) * 0.5f);
            return mid[key] = uint32_t(v.size() - 1);
        };
        std::vector<uint32_t> next;
        for (size_t i = 0; i < f.size(); i += 3) {
            const uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f = std::move(next);
    }
    Mesh m;
    for (const Vec3& p : v) {
        MeshVertex mv{};
        mv.position = glm::normalize(p) * radius;
        mv.normal = -glm::normalize(p);  // seen from inside
        m.vertices.push_back(mv);
    }
    m.indices = std::move(f);
    return m;
}

class BallScene {
public:
    explicit BallScene(Setup setup) : setup_(setup) {
        PhysicsWorldDef world{.log = &log_};
        if (setup == Setup::Naive) world.allowSleep = false;
        SceneDef def;
        def.log = &log_;
        def.physics = std::make_unique<BulletPhysicsWorld>(world);
        scene_ = std::make_unique<Scene>(std::move(def));
        root_ = &scene_->CreateObject("GameParent");
        if (setup == Setup::Tuned) {
            root_->AddComponent<SphereContainer>(BallPhysics::Container(kRadius));
        } else {
            scene_->CreateObject("Glass", &root_->transform())
                .AddComponent<MeshCollider>(MeshColliderDef{.convex = false})
                .SetMesh(Icosphere(kRadius));
        }
        const int points = setup == Setup::Tuned ? ConvexHullPoints::kDefaultMaxPoints : 60;
        for (int i = 0; i < 12; ++i) shapes_.push_back(ConvexHullPoints::Reduce(Blob(100 + uint64_t(i)), points));
    }

    bool Releasing() const { return released_ < kObjects; }

    // The release routine's share of one frame: one object first, then two a frame.
    void ReleaseForFrame() {
        const int n = released_ == 0 ? 1 : 2;
        for (int k = 0; k < n && released_ < kObjects; ++k, ++released_) {
            GameObject& go = scene_->CreateObject("obj");
            go.transform().SetPosition({0, setup_ == Setup::Naive ? 1.5f : 0.0f, 0});
            go.transform().SetLocalScale(kObjectScale * 0.1f);
            go.SetLayer(9);
            go.AddComponent<Rigidbody>(RigidbodyDef{.mass = 1, .drag = 1, .angularDrag = 0.5f});
            go.AddComponent<MeshCollider>().SetHullPoints(shapes_[size_t(released_) % shapes_.size()]);
            go.AddComponent<GrowIn>(kObjectScale);
            go.transform().SetParent(&root_->transform(), true);
        }
    }

    Scene& GetScene() { return *scene_; }
    int Awake() const { return scene_->Physics()->Stats().awakeBodies; }
    // Every object slower than the world's sleep speeds.
    bool Still() {
        for (const Rigidbody* rb : scene_->ComponentsOf<Rigidbody>()) {
            if (glm::length(rb->Velocity()) >= 0.5f || glm::length(rb->AngularVelocity()) >= 0.8f) return false;
        }
        return true;
    }

private:
    Setup setup_;
    Log log_;
    std::unique_ptr<Scene> scene_;
    GameObject* root_ = nullptr;
    std::vector<std::vector<Vec3>> shapes_;
    int released_ = 0;
};

double TimedTick(Scene& scene) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.Tick(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void Report(benchmark::State& state, std::vector<double>& samples, double awakeSum) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    state.counters["median_us"] = samples[n / 2] * 1e6;
    state.counters["p99_us"] = samples[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)] * 1e6;
    state.counters["awake"] = awakeSum / double(n);
}

void BM_BallFrame(benchmark::State& state, Setup setup, Phase phase) {
    constexpr int kMovingFrames = 60;
    std::vector<double> samples;
    double awakeSum = 0;
    std::unique_ptr<BallScene> ball;
    int movingLeft = 0;

    // A fresh ball up to the phase; false if its pile never came to rest.
    auto fresh = [&] {
        ball = std::make_unique<BallScene>(setup);
        if (phase == Phase::Release) return true;
        while (ball->Releasing()) {
            ball->ReleaseForFrame();
            ball->GetScene().Tick(kFrame);
        }
        movingLeft = kMovingFrames;
        if (phase == Phase::Moving) return true;
        for (int f = 0, stillFor = 0; f < 20 * 60; ++f) {
            ball->GetScene().Tick(kFrame);
            stillFor = ball->Still() ? stillFor + 1 : 0;
            if (setup == Setup::Tuned ? ball->Awake() == 0 : stillFor >= 30) return true;
        }
        return false;
    };
    if (!fresh()) {
        state.SkipWithError("the pile did not come to rest within 20 s");
        return;
    }

    for (auto _ : state) {
        if (phase == Phase::Release) {
            if (!ball->Releasing()) fresh();
            ball->ReleaseForFrame();
        } else if (phase == Phase::Moving && movingLeft-- == 0) {
            fresh();
            --movingLeft;
        }
        const double s = TimedTick(ball->GetScene());
        state.SetIterationTime(s);
        samples.push_back(s);
        awakeSum += ball->Awake();
        if (phase == Phase::Settled && setup == Setup::Tuned && ball->Awake() > 0 && !state.error_occurred()) {
            state.SkipWithError("the settled pile woke up");
        }
    }
    if (!state.error_occurred()) Report(state, samples, awakeSum);
}

}  // namespace

// Ten scenes' worth of frames for Release and Moving; the settled frames repeat in one.
// (A release is 55 frames: one object, then two a frame.)
BENCHMARK_CAPTURE(BM_BallFrame, Tuned_Release, Setup::Tuned, Phase::Release)->UseManualTime()->Iterations(550)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BallFrame, Naive_Release, Setup::Naive, Phase::Release)->UseManualTime()->Iterations(550)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BallFrame, Tuned_Moving, Setup::Tuned, Phase::Moving)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BallFrame, Naive_Moving, Setup::Naive, Phase::Moving)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BallFrame, Tuned_Settled, Setup::Tuned, Phase::Settled)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BallFrame, Naive_Settled, Setup::Naive, Phase::Settled)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
