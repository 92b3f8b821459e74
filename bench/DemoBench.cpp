// The demo's ball from the generated assets.
//
//   Spawn108/cold   the release of the heaviest real level's worth (108 objects of 36 kinds)
//                   into a fresh scene: every object is built from its template (renderer,
//                   body, hull collider) as the pool makes it
//   Spawn108/warm   the same release once the pool holds every instance (the second level
//                   on): objects only move from the pool's stack into the ball
//   DemoFrameMoving one frame of the demo as it ships (144 objects of 48 kinds) six seconds
//                   after its release, in the real window backend on SDL's offscreen
//                   driver: Tick (physics included) and Present (scene drawing, render, copy
//                   to the window), timed until the GPU is done. The demo's ball holds its
//                   pile with a plain pull and no settling, so the pile never sleeps: every
//                   body is awake in this frame, and the case fails if that is not so.
//
// Take the median of the repetitions. Counters of DemoFrameMoving: draw calls, triangles and
// instances of the frame as the renderer counted them, and the bodies awake.
//   pl_bench --benchmark_filter=Demo
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/DemoController.h"
#include "app/DemoSceneBuilder.h"
#include "app/SdlGlWindowBackend.h"
#include "gameplay/TemplateBuilders.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/gl/GlRenderer.h"
#include "presentation/GPoolManager.h"

using namespace pl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Scene> DemoWorld(Log& log, Vec2 screen) {
    SceneDef def;
    def.log = &log;
    def.physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log});
    def.assetRoot = PL_ASSET_DIR;
    def.screenSize = screen;
    auto scene = std::make_unique<Scene>(std::move(def));
    TemplateBuilders::Register(scene->GetResources());
    return scene;
}

void BM_DemoSpawn108(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    Log log;
    log.SetEnabled(false);
    std::unique_ptr<Scene> scene;
    DemoScene demo;
    auto fresh = [&] {
        scene.reset();
        scene = DemoWorld(log, {540, 960});
        demo = DemoSceneBuilder::Build(*scene, DemoSceneDef{.kinds = 36, .release = false});
    };
    fresh();
    if (demo.order.size() != 108) {
        state.SkipWithError("the generated assets do not hold 36 kinds");
        return;
    }
    if (warm) {
        for (const Prefab* p : demo.order) demo.controller->ReleaseOne(*p);
        GPoolManager::In(*scene).DespawnEverything();
    }
    for (auto _ : state) {
        for (const Prefab* p : demo.order) benchmark::DoNotOptimize(demo.controller->ReleaseOne(*p));
        state.PauseTiming();
        if (warm) {
            GPoolManager::In(*scene).DespawnEverything();
            scene->Tick(kFrame);
        } else {
            fresh();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 108);
}

void BM_DemoFrameMoving(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log log;
    log.SetEnabled(false);
    std::string error;
    auto window = SdlGlWindowBackend::Create(
        SdlGlWindowBackendDef{.width = 540, .height = 960, .assetRoot = PL_ASSET_DIR, .paced = false}, log, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<Scene> scene = DemoWorld(log, window->PixelSize());
    const DemoScene demo = DemoSceneBuilder::Build(*scene);
    // The release and six seconds of the pile without drawing.
    for (int f = 0; f < 6 * 60; ++f) scene->Tick(kFrame);
    const int objects = int(demo.order.size());
    if (scene->Physics()->Stats().awakeBodies != objects) {
        state.SkipWithError("not every body of the demo's pile is awake");
        return;
    }

    for (auto _ : state) {
        scene->Tick(kFrame);
        window->Present(*scene);
        window->GetRenderer().Finish();
    }
    const RenderStats& st = window->GetRenderer().Stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["instances"] = st.meshInstances;
    state.counters["awake_bodies"] = scene->Physics()->Stats().awakeBodies;
    state.counters["objects"] = objects;
}

}  // namespace

BENCHMARK(BM_DemoSpawn108)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DemoFrameMoving)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
