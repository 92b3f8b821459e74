// The play frame (Scene::Tick: the level controller's update, the clock, tweens, physics)
// of the heaviest level of real play, with the shipped templates built by the game's own
// TemplateBuilders and the ball's BallPhysics. Egg levels would ask for 120 to 144 objects
// but are capped by the 16 egg templates at 48; the largest piles in play are therefore the
// 108 objects (36 kinds) of the levels whose count is 30, of which level 11 is the first.
//
//   Moving   the second after the last object went in: the pile still packing;
//   Hover    the pile at rest, a finger held on the ball (up to five picking rays a frame);
//   Rest     the pile at rest, nothing touched;
//   Spawn    the whole spawn of the level, from StartNewLevel until the last object is in.
//
// Each frame case runs twice: with the game's set-up (the SphereContainer wall with its
// settling pull, 24-point hulls, sleeping) and with the naive Bullet set-up it replaced (the
// shipped glass mesh as a static triangle-mesh sphere, 60-point hulls of the same meshes,
// plain gravity, no sleeping). Only Tick is timed (manual time); median_us is the median
// frame, awake the bodies still simulated on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/PhysicsWorld.h"
#include "platform/Resources.h"
#include "platform/SphereContainer.h"

namespace {

using namespace pl;
using namespace pl::test;

constexpr int kHeaviestLevel = 11;

enum class Setup { Game, Naive };
enum class Phase { Moving, Hover, Rest };

std::unique_ptr<LevelFixture> MakeLevel(Setup setup) {
    // The largest ball, as on a phone whose camera sees the whole glass.
    auto f = std::make_unique<LevelFixture>(
        LevelFixtureDef{.cameraDistance = 13, .realContent = true, .allowSleep = setup == Setup::Game});
    if (setup == Setup::Naive) {
        f->ball->GetComponent<SphereContainer>()->SetEnabled(false);
        GameObject& glass = f->scene->CreateObject("Glass", &f->ball->transform());
        if (const Mesh* ball = f->scene->GetResources().GetMesh("meshes/ball.mesh")) {
            glass.transform().SetLocalScale(2 * 4.18f);  // the mesh is a sphere of diameter 1
            glass.AddComponent<MeshCollider>(MeshColliderDef{.convex = false}).SetMesh(*ball);
        }
    }
    return f;
}

// The naive set-up's hulls: 60 points of each object's own mesh.
void WidenHulls(LevelFixture& f) {
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        GameObject& go = r->gameObject();
        const MeshRenderer* look = go.GetComponent<MeshRenderer>();
        MeshCollider* collider = go.GetComponent<MeshCollider>();
        const Mesh* mesh = look ? f.scene->GetResources().GetMesh(look->meshPath) : nullptr;
        if (!collider || !mesh) continue;
        collider->SetMaxHullPoints(60);
        collider->SetHullPoints(ConvexHullPoints::FromMesh(*mesh, 60));
    }
}

std::unique_ptr<LevelFixture> Started(Setup setup, Phase phase) {
    auto f = MakeLevel(setup);
    f->StartLevel(kHeaviestLevel);
    if (setup == Setup::Naive) WidenHulls(*f);
    if (phase == Phase::Moving) return f;
    // At rest: the game's pile sleeps; the naive one is given six seconds, as it never does.
    for (int i = 0; i < 20 * 60; ++i) {
        f->Frames(1);
        if (setup == Setup::Game ? f->scene->Physics()->Stats().awakeBodies == 0 : i >= 6 * 60) break;
    }
    if (phase == Phase::Hover) f->Press(f->scene->ScreenSize() * Vec2{0.5f, 0.55f});
    return f;
}

double TimedTick(Scene& scene) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.Tick(kPlayFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, std::vector<double>& samples, double awakeSum) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["awake"] = awakeSum / double(samples.size());
}

void BM_HeaviestLevelFrame(benchmark::State& state, Setup setup, Phase phase) {
    constexpr int kMovingFrames = 60;
    std::vector<double> samples;
    double awakeSum = 0;
    auto f = Started(setup, phase);
    if (f->gm->DragableObjects().size() != 108) {
        state.SkipWithError("the level did not fill the ball with 108 objects (is the content generated?)");
        return;
    }
    int movingLeft = kMovingFrames;
    for (auto _ : state) {
        if (phase == Phase::Moving && movingLeft-- == 0) {
            state.PauseTiming();
            f = Started(setup, phase);
            movingLeft = kMovingFrames - 1;
            state.ResumeTiming();
        }
        const double s = TimedTick(*f->scene);
        state.SetIterationTime(s);
        samples.push_back(s);
        awakeSum += f->scene->Physics()->Stats().awakeBodies;
    }
    Report(state, samples, awakeSum);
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
        f.reset();
        state.ResumeTiming();
    }
    Report(state, samples, 0);
}

}  // namespace

BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Game_Moving, Setup::Game, Phase::Moving)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Naive_Moving, Setup::Naive, Phase::Moving)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Game_Hover, Setup::Game, Phase::Hover)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Naive_Hover, Setup::Naive, Phase::Hover)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Game_Rest, Setup::Game, Phase::Rest)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeaviestLevelFrame, Naive_Rest, Setup::Naive, Phase::Rest)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestLevelSpawn)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
