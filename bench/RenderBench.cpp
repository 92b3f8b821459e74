// One frame of a full level in the offscreen window: 144 objects of six kinds (about 200
// triangles each) inside the glass ball, outlines on two of them, a few particles and the
// HUD's quads and texts; with preview=1 also a view over the UI, as a pop-up's 3D preview
// draws, of eight objects far above the ball. Reported per frame: time (take the median of
// the repetitions), draw calls and triangles.
//   pl_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/SdlWindow.h"
#include "render/RenderTestScene.h"

using namespace pl;

namespace {

void BM_RenderLevelFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log log;
    SdlWindowDef wdef;
    wdef.vsync = false;
    auto window = SdlWindow::Create(wdef, log);
    if (!window) {
        state.SkipWithError("no OpenGL window on the offscreen driver");
        return;
    }
    GlRendererDef def;
    def.window = window.get();
    def.msaaSamples = int(state.range(0));
    def.text = SdlTextRasterizer::Create({}, log);
    auto renderer = GlRenderer::Create(std::move(def), log);
    if (!renderer) {
        state.SkipWithError("the GL renderer could not start");
        return;
    }

    SceneDef sdef;
    sdef.screenSize = window->PixelSize();
    Scene scene(std::move(sdef));
    test::BallScene s = test::BuildBallScene(scene, 144, 6);
    // Six sphere-like kinds near 200 triangles each, squashed differently to look apart.
    const int shapes[6][2] = {{8, 14}, {9, 12}, {10, 11}, {7, 16}, {11, 10}, {6, 20}};
    for (int k = 0; k < 6; ++k) s.kinds[size_t(k)] = test::Sphere(0.5f, shapes[k][0], shapes[k][1], test::kKindColors[k]);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        auto* r = s.objects[i]->GetComponent<MeshRenderer>();
        r->mesh = s.kinds[i % 6];
        if (i < 2) {
            r->outlineEnabled = true;
            r->outlineWidth = 5;
        }
    }
    std::vector<Billboard> sparks;
    for (int i = 0; i < 40; ++i) {
        sparks.push_back({.position = {float(i % 8) * 0.4f - 1.4f, -2.6f + float(i / 8) * 0.1f, -2.5f},
                          .size = {0.15f, 0.15f},
                          .color = {1, 0.85f, 0.3f, 0.9f}});
    }
    if (state.range(1) != 0) {
        GameObject& view = scene.CreateObject("Preview");
        view.transform().SetPosition({0, 100, -7});
        Camera& camera = view.AddComponent<Camera>();
        camera.fieldOfView = 32;
        camera.overUi = true;
        camera.rect = {0.12f, 0.33f, 0.76f, 0.36f};
        for (int j = 0; j < 8; ++j) {
            GameObject& stand = scene.CreateObject("Stand" + std::to_string(j));
            stand.transform().SetPosition({-1.65f + 1.1f * float(j % 4), j < 4 ? 100.8f : 99.2f, 0});
            stand.AddComponent<MeshRenderer>().mesh = s.kinds[size_t(j % 6)];
        }
    }
    const Vec2 screen = scene.ScreenSize();

    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            renderer->DrawQuad({.center = {67 + float(i) * 68, 150}, .size = {58, 80}, .color = {1, 1, 1, 0.3f}});
        }
        renderer->DrawQuad({.center = {screen.x / 2, 150}, .size = {screen.x - 40, 110}, .color = {0.2f, 0.2f, 0.4f, 0.8f},
                            .layer = DrawLayer::Underlay});
        renderer->DrawText("LEVEL 12", {{0, screen.y - 110}, {screen.x, 70}}, {.size = 44, .outlineWidth = 3});
        renderer->DrawText("01:23", {{0, screen.y - 180}, {screen.x, 50}}, {.size = 34});
        renderer->DrawText("\u2B50 36", {{20, screen.y - 60}, {160, 50}}, {.size = 30, .align = TextAlign::Left});
        renderer->DrawBillboards(sparks, {.blend = BlendMode::Additive});
        renderer->Render(scene);
        window->Present();
        renderer->Finish();
    }
    const RenderStats& st = renderer->Stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["opaque_calls"] = st.opaqueDrawCalls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["instances"] = st.meshInstances;
}

}  // namespace

BENCHMARK(BM_RenderLevelFrame)
    ->ArgNames({"msaa", "preview"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
