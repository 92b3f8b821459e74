// The running game at its heaviest real level (level 11: 108 objects of 36 kinds) in the
// real window backend on SDL's offscreen driver, the whole play scene and its game screen
// included, once the pile has come to rest.
//
//   GameTick    Scene::Tick of a frame while the renderer draws between frames (drawing
//               is not timed): what the engine and the game cost once the caches have
//               been through a frame of drawing
//   GameRender  the drawing of a frame (scene drawing, render, copy to the window), timed
//               until the GPU is done
//
// Both take the screen size as arguments. Take the median of the repetitions (CPU time).
// Counters: the frame's draw calls by pass, and the bodies still awake after up to 20 s of
// settling (0 when the pile has come to rest; physics costs the frame more otherwise).
//   pl_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/PlaySceneBuilder.h"
#include "app/SdlGlWindowBackend.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/gl/GlRenderer.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

using namespace pl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHeaviestLevel = 11;
constexpr int kSettleSeconds = 20;

struct Game {
    Log log;
    std::unique_ptr<HeadlessAudioDevice> audio;
    MemoryPreferenceStore store;
    std::unique_ptr<SdlGlWindowBackend> window;
    std::unique_ptr<Scene> scene;
    std::string error;

    Game(int width, int height) {
        log.SetEnabled(false);
        audio = std::make_unique<HeadlessAudioDevice>(log);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = SdlGlWindowBackend::Create(
            SdlGlWindowBackendDef{.width = width, .height = height, .assetRoot = PL_ASSET_DIR, .paced = false}, log,
            error);
        if (!window) return;
        scene = std::make_unique<Scene>(SceneDef{.log = &log,
                                                 .audio = audio.get(),
                                                 .store = &store,
                                                 .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                                                 .assetRoot = PL_ASSET_DIR,
                                                 .screenSize = window->PixelSize()});
        PlaySceneBuilder::Build(*scene);
        PlaySceneBuilder::StartLevel(*scene, kHeaviestLevel);
        // The release, the fall and the settling; then a few frames drawn, as the game would.
        for (int f = 0; f < kSettleSeconds * 60 && AwakeBodies() > 0; ++f) scene->Tick(kFrame);
        for (int f = 0; f < 30; ++f) Frame();
    }
    int AwakeBodies() const { return scene->Physics()->Stats().awakeBodies; }
    void Frame() {
        window->PollEvents(*scene);
        scene->Tick(kFrame);
        window->Present(*scene);
    }
    void Report(benchmark::State& state) {
        const RenderStats& st = window->GetRenderer().Stats();
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["opaque_calls"] = st.opaqueDrawCalls;
        state.counters["glass_calls"] = st.glassDrawCalls;
        state.counters["ui_calls"] = st.uiDrawCalls;
        state.counters["instances"] = st.meshInstances;
        state.counters["components"] = double(scene->ComponentCount());
        state.counters["awake_bodies"] = AwakeBodies();
    }
};

void BM_GameTick(benchmark::State& state) {
    Game game(int(state.range(0)), int(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    for (auto _ : state) {
        game.scene->Tick(kFrame);
        state.PauseTiming();
        game.window->Present(*game.scene);
        game.window->GetRenderer().Finish();
        state.ResumeTiming();
    }
    game.Report(state);
}

void BM_GameRender(benchmark::State& state) {
    Game game(int(state.range(0)), int(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.scene->Tick(kFrame);
        state.ResumeTiming();
        game.window->Present(*game.scene);
        game.window->GetRenderer().Finish();
    }
    game.Report(state);
}

}  // namespace

BENCHMARK(BM_GameTick)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameRender)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
