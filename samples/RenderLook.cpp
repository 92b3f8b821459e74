// A level screen put together by hand to judge the renderer's look: the ball with its
// objects, a HUD of sliced panels, round buttons, a radial clock, text with emoji, a
// wrapped tutorial bubble and sparkles. Sprites are drawn procedurally into a scratch
// asset folder.
//   render-look [--shot out.png] [--frames N] [--window]
// Without --window it runs on SDL's offscreen driver (no display needed).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/GameObject.h"
#include "platform/Bitmap.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/SdlWindow.h"
#include "render/RenderTestScene.h"

using namespace pl;

namespace {

// Signed distance to a rounded rectangle of half size `half` and corner radius `r`.
float RoundedBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2{r, r};
    return glm::length(glm::max(q, Vec2{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A white rounded panel with a darker lip at the bottom, anti-aliased edges.
Bitmap Panel(int size, float radius, float lip) {
    Bitmap img(size, size);
    const Vec2 half{size * 0.5f - 1, size * 0.5f - 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p{x + 0.5f - size * 0.5f, size * 0.5f - (y + 0.5f)};
            const float d = RoundedBox(p, half, radius);
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float shade = p.y < -half.y + lip + radius * 0.2f ? 0.86f : 1.0f;
            uint8_t* px = img.At(x, y);
            px[0] = px[1] = px[2] = uint8_t(255 * shade);
            px[3] = uint8_t(255 * a);
        }
    }
    return img;
}

Bitmap Disc(int size) {
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(Vec2{x + 0.5f, y + 0.5f} - Vec2{size * 0.5f}) - (size * 0.5f - 1);
            uint8_t* px = img.At(x, y);
            const float shade = y > size * 0.78f ? 0.85f : 1.0f;
            px[0] = px[1] = px[2] = uint8_t(255 * shade);
            px[3] = uint8_t(255 * std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
    return img;
}

void WriteSprites(const std::string& root) {
    std::filesystem::create_directories(root + "/sprites");
    Panel(96, 28, 8).SavePng(root + "/sprites/panel.png");
    Panel(64, 14, 0).SavePng(root + "/sprites/slot.png");
    Disc(128).SavePng(root + "/sprites/round.png");
    std::ofstream(root + "/sprites/index.json") << R"({
        "panel": {"file": "panel.png", "border": [36, 36, 36, 36]},
        "slot": {"file": "slot.png", "border": [18, 18, 18, 18]},
        "round": {"file": "round.png", "border": [0, 0, 0, 0]}})";
}

void DrawHud(GlRenderer& r, Vec2 screen, float t) {
    const Color ink{0.20f, 0.16f, 0.38f, 1};
    const TextStyle title{.size = 44, .outlineWidth = 3, .outlineColor = ink, .shadowOffset = {0, -4}};
    // Top: level label, clock panel with a radial fill, star counter.
    r.DrawText("LEVEL 12", {{0, screen.y - 100}, {screen.x, 60}}, title);
    const DrawRect clock{{screen.x / 2 - 95, screen.y - 175}, {190, 62}};
    r.DrawSprite("panel", clock, {.color = {1, 1, 1, 0.92f}, .borderScale = 0.6f});
    const DrawRect dial{{clock.min.x + 10, clock.min.y + 9}, {44, 44}};
    r.DrawSprite("round", dial, {.color = {0.85f, 0.86f, 0.95f, 1}});
    r.DrawSprite("round", dial, {.color = {0.36f, 0.72f, 0.32f, 1}, .fill = FillMethod::Radial360, .fillAmount = 0.68f});
    r.DrawText("01:23", {{clock.min.x + 60, clock.min.y}, {125, clock.size.y}}, {.size = 34, .color = ink});
    r.DrawSprite("panel", {{16, screen.y - 70}, {140, 52}}, {.color = {0, 0, 0, 0.22f}, .borderScale = 0.5f});
    r.DrawText("\u2B50 36", {{26, screen.y - 70}, {120, 52}}, {.size = 32, .align = TextAlign::Left});

    // Tutorial bubble with wrapped text.
    const DrawRect bubble{{60, screen.y - 290}, {screen.x - 120, 100}};
    r.DrawSprite("panel", bubble, {.color = {1, 1, 1, 0.95f}, .borderScale = 0.8f});
    r.DrawText("Tap 3 same objects! \U0001F449", bubble, {.size = 30, .color = ink, .maxWidth = bubble.size.x - 40});

    // Tray of seven slots.
    const DrawRect tray{{18, 90}, {screen.x - 36, 118}};
    // The tray lies under the world, so that objects resting in it stay in front.
    r.DrawSprite("panel", tray, {.color = {0.42f, 0.36f, 0.78f, 1}, .layer = DrawLayer::Underlay});
    for (int i = 0; i < 7; ++i) {
        r.DrawSprite("slot", {{tray.min.x + 14 + float(i) * 71, tray.min.y + 18}, {63, 84}},
                     {.color = {0.30f, 0.25f, 0.62f, 1}, .borderScale = 0.8f, .layer = DrawLayer::Underlay});
    }
    // Booster buttons with emoji icons and stock badges.
    const struct {
        float x;
        Color color;
        const char* icon;
        const char* count;
    } buttons[] = {{screen.x * 0.5f - 100, {1.0f, 0.72f, 0.22f, 1}, "\U0001F4A1", "3"},
                   {screen.x * 0.5f + 100, {0.38f, 0.72f, 1.0f, 1}, "\u2744\uFE0F", "1"}};
    for (const auto& b : buttons) {
        const DrawRect rect = DrawRect::FromCenter({b.x, 45}, {86, 86});
        r.DrawSprite("round", rect, {.color = b.color});
        r.DrawText(b.icon, rect, {.size = 40});
        const DrawRect badge = DrawRect::FromCenter({rect.Max().x - 10, rect.Max().y - 12}, {34, 34});
        r.DrawSprite("round", badge, {.color = {0.93f, 0.25f, 0.32f, 1}});
        r.DrawText(b.count, badge, {.size = 22});
    }
    // A progress bar filling from the left.
    const DrawRect bar{{screen.x - 170, screen.y - 57}, {150, 26}};
    r.DrawSprite("panel", bar, {.color = {0, 0, 0, 0.25f}, .borderScale = 0.35f});
    r.DrawSprite("panel", {bar.min, {bar.size.x * 0.62f, bar.size.y}}, {.color = {1.0f, 0.55f, 0.75f, 1}, .borderScale = 0.35f});
    // Sparkles around the first slot, as a match burst would leave them.
    Billboard sparks[24];
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * 0.7f + t;
        sparks[i] = {.position = {-1.6f + std::cos(a) * 0.5f, -1.1f + std::sin(a) * 0.5f, -3.0f},
                     .size = {0.28f, 0.28f},
                     .rotation = float(i) * 20,
                     .color = {1.0f, 0.80f, 0.30f, 0.8f}};
    }
    r.DrawBillboards(sparks);
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot;
    int frames = 1;
    bool realWindow = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--window")) realWindow = true;
    }
    if (!realWindow) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log log;
    log.SetEcho(true);
    const std::string assets = (std::filesystem::temp_directory_path() / "pl_render_look").string();
    WriteSprites(assets);

    auto window = SdlWindow::Create({}, log);
    if (!window) return 1;
    GlRendererDef def;
    def.window = window.get();
    def.assetRoot = assets;
    def.text = SdlTextRasterizer::Create({.assetRoot = assets}, log);
    auto renderer = GlRenderer::Create(std::move(def), log);
    if (!renderer) return 1;

    SceneDef sdef;
    sdef.screenSize = window->PixelSize();
    Scene scene(std::move(sdef));
    test::BallScene s = test::BuildBallScene(scene, 36, 6);
    s.objects[5]->GetComponent<MeshRenderer>()->outlineEnabled = true;
    s.objects[5]->GetComponent<MeshRenderer>()->outlineWidth = 5;
    // Three objects resting in the tray, in front of the HUD.
    for (int i = 0; i < 3; ++i) {
        GameObject& go = scene.CreateObject("Tray" + std::to_string(i));
        const Vec3 slot = s.camera->ScreenToWorldPoint({53 + float(i) * 71, 150, 9});
        go.transform().SetPosition(slot);
        go.transform().SetLocalScale(0.5f);
        go.transform().SetLocalEulerAngles({20, 30, 0});
        go.AddComponent<MeshRenderer>().mesh = s.kinds[size_t(i == 2 ? 1 : 0)];
    }
    bool quit = false;
    window->SetCallbacks({.onQuit = [&] { quit = true; }, .onResize = [&](Vec2 px) { scene.SetScreenSize(px); }});

    float t = 0;
    for (int f = 0; (realWindow ? !quit : f < frames); ++f) {
        window->PollEvents(scene.GetInput());
        const float dt = realWindow ? window->PaceFrame(60) : 1.0f / 60;
        t += dt;
        scene.Tick(dt);
        scene.FindRoot("GameParent")->transform().SetLocalEulerAngles({0, t * 20, 0});
        DrawHud(*renderer, scene.ScreenSize(), t);
        renderer->Render(scene);
        window->Present();
        scene.GetInput().EndFrame();
    }
    const RenderStats& st = renderer->Stats();
    std::cout << "draw calls " << st.drawCalls << " (opaque " << st.opaqueDrawCalls << ", ui " << st.uiDrawCalls
              << "), triangles " << st.triangles << "\n";
    if (!shot.empty() && !renderer->Screenshot(shot)) return 1;
    return 0;
}
