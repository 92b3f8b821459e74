#pragma once
// The running game at its heaviest real level (level 11: 108 objects of 36 kinds) in the real
// window backend on SDL's offscreen driver: the whole play scene with its game screen, the
// pile come to rest. Shared by the frame benchmarks (GameBench, RenderBench); each checks
// `error` first, which also says when the pile did not fall asleep.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/PlaySceneBuilder.h"
#include "app/SdlGlWindowBackend.h"
#include "gameplay/GameManager.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/gl/GlRenderer.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

namespace pl::bench {

struct PlayFrame {
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kHeaviestLevel = 11;
    static constexpr int kSettleSeconds = 20;
    static constexpr size_t kObjects = 108;

    Log log;
    std::unique_ptr<HeadlessAudioDevice> audio;
    MemoryPreferenceStore store;
    std::unique_ptr<SdlGlWindowBackend> window;
    std::unique_ptr<Scene> scene;
    std::string error;

    // `skipQuietSteps` off steps the pile at rest whole, to compare with.
    PlayFrame(int width, int height, int msaaSamples = -1, bool skipQuietSteps = true) {
        log.SetEnabled(false);
        audio = std::make_unique<HeadlessAudioDevice>(log);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = SdlGlWindowBackend::Create(SdlGlWindowBackendDef{.width = width,
                                                                  .height = height,
                                                                  .assetRoot = PL_ASSET_DIR,
                                                                  .paced = false,
                                                                  .msaaSamples = msaaSamples},
                                            log, error);
        if (!window) return;
        scene = std::make_unique<Scene>(SceneDef{.log = &log,
                                                 .audio = audio.get(),
                                                 .store = &store,
                                                 .physics = std::make_unique<BulletPhysicsWorld>(
                                                     PhysicsWorldDef{.skipQuietSteps = skipQuietSteps, .log = &log}),
                                                 .assetRoot = PL_ASSET_DIR,
                                                 .screenSize = window->PixelSize()});
        PlaySceneBuilder::Build(*scene);
        PlaySceneBuilder::StartLevel(*scene, kHeaviestLevel);
        // The release (until the last object is in), the fall and the settling; then a few
        // frames drawn, as the game would.
        const GameManager& level = GameManager::In(*scene);
        int f = 0;
        for (; f < kSettleSeconds * 60 && (level.IsSpawning() || level.DragableObjects().empty()); ++f) scene->Tick(kFrame);
        for (; f < kSettleSeconds * 60 && AwakeBodies() > 0; ++f) scene->Tick(kFrame);
        if (level.DragableObjects().size() != kObjects) {
            error = "the level did not put 108 objects in the ball";
            return;
        }
        if (AwakeBodies() > 0) {
            error = "the pile did not fall asleep within 20 s";
            return;
        }
        for (int f = 0; f < 30; ++f) Frame();
    }
    int AwakeBodies() const { return scene->Physics()->Stats().awakeBodies; }
    void Frame() {
        window->PollEvents(*scene);
        scene->Tick(kFrame);
        window->Present(*scene);
    }
    // Times only the drawing of each frame: the tick before it runs outside the clock, and
    // Finish makes the driver's work count, not just its queueing.
    //
    // A software renderer draws on threads of its own, so the CPU time the benchmark reports
    // (this thread's) leaves most of a frame out, and the wall time depends on what else the
    // machine runs. The counter process_cpu_ms is the CPU time of every thread of the
    // process spent on a frame's drawing: the work, whatever the load.
    void TimeDrawing(benchmark::State& state) {
        double processCpu = 0;
        for (auto _ : state) {
            state.PauseTiming();
            scene->Tick(kFrame);
            const double before = ProcessCpuMs();
            state.ResumeTiming();
            window->Present(*scene);
            window->GetRenderer().Finish();
            processCpu += ProcessCpuMs() - before;
        }
        state.counters["process_cpu_ms"] = benchmark::Counter(processCpu, benchmark::Counter::kAvgIterations);
    }
    static double ProcessCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }
    // Call after the timed frames: what they drew, and whether the pile stayed asleep.
    void Report(benchmark::State& state) {
        const GlRenderer& renderer = window->GetRenderer();
        const RenderStats& st = renderer.Stats();
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["opaque_calls"] = st.opaqueDrawCalls;
        state.counters["glass_calls"] = st.glassDrawCalls;
        state.counters["ui_calls"] = st.uiDrawCalls;
        state.counters["instances"] = st.meshInstances;
        state.counters["triangles"] = double(st.triangles);
        state.counters["mesh_pictures"] = double(renderer.MeshTextures().PictureCount());
        state.counters["mesh_picture_layers"] = renderer.MeshTextures().Capacity();
        state.counters["components"] = double(scene->ComponentCount());
        state.counters["awake_bodies"] = AwakeBodies();
        state.counters["quiet_steps"] = scene->Physics()->Stats().quietStepsLastFrame;
        if (AwakeBodies() > 0) state.SkipWithError("the pile woke up during the timed frames");
    }
};

}  // namespace pl::bench
