#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "render/RenderTestFixture.h"
#include "render/RenderTestMeshes.h"
#include "render/RenderTestScene.h"

using namespace pl;
using namespace pl::test;

namespace {

SceneDef ScreenOf(const Window& w) {
    SceneDef def;
    def.screenSize = w.PixelSize();
    return def;
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Counts pixels inside a rect (bottom-left origin) that satisfy `pred`.
template <class Pred>
int CountIn(const Bitmap& img, const DrawRect& r, Pred pred) {
    int n = 0;
    for (int y = int(r.min.y); y < int(r.Max().y); ++y) {
        for (int x = int(r.min.x); x < int(r.Max().x); ++x) {
            if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
            if (pred(img.ColorAt(x, img.Height() - 1 - y))) ++n;
        }
    }
    return n;
}

// A one-object scene: `mesh` at the origin in front of the ball camera.
struct Single {
    explicit Single(Scene& scene, std::shared_ptr<Mesh> mesh) {
        camera = &AddCamera(scene);
        GameObject& go = scene.CreateObject("Object");
        renderer = &go.AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
    }
    Camera* camera;
    MeshRenderer* renderer;
};

}  // namespace

using GlRenderer_ = RenderFixture;

TEST_F(GlRenderer_, PicturesTheBallWithObjectsUiAndText) {
    Scene scene(ScreenOf(*window));
    BallScene s = BuildBallScene(scene, 36, 6);
    // A red marker object at a known place, in front of the others.
    GameObject& marker = scene.CreateObject("Marker");
    marker.transform().SetPosition({-1.0f, 1.0f, -1.3f});
    marker.transform().SetLocalScale(0.7f);
    auto& mr = marker.AddComponent<MeshRenderer>();
    mr.mesh = Sphere(0.5f, 12, 16, {0.95f, 0.2f, 0.25f, 1});
    s.objects[3]->GetComponent<MeshRenderer>()->outlineEnabled = true;
    s.objects[3]->GetComponent<MeshRenderer>()->outlineWidth = 5;

    const Vec2 screen = scene.ScreenSize();
    const DrawRect tray{{30, 110}, {screen.x - 60, 110}};
    renderer->DrawQuad({.center = tray.Center(), .size = tray.size, .color = {0.25f, 0.22f, 0.45f, 0.85f}});
    for (int i = 0; i < 7; ++i) {
        renderer->DrawQuad({.center = {tray.min.x + 37 + float(i) * 68, tray.Center().y},
                            .size = {58, 80},
                            .color = {1, 1, 1, 0.25f}});
    }
    const DrawRect title{{0, screen.y - 120}, {screen.x, 80}};
    renderer->DrawText("LEVEL 12 \u2B50", title,
                       {.size = 46, .color = Color::White(), .outlineWidth = 3, .shadowOffset = {0, -3}});
    renderer->Render(scene);

    const std::string path = assetRoot + "/ball.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    Bitmap img;
    std::string error;
    ASSERT_TRUE(img.Load(path, &error)) << error;
    EXPECT_EQ(img.Width(), int(screen.x));
    EXPECT_EQ(img.Height(), int(screen.y));

    // A real picture: plenty of spread in brightness, not one flat colour.
    double sum = 0, sum2 = 0;
    const int n = img.Width() * img.Height();
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const double l = Luma(img.ColorAt(x, y));
            sum += l;
            sum2 += l * l;
        }
    }
    const double variance = sum2 / n - (sum / n) * (sum / n);
    EXPECT_GT(variance, 0.004);

    // The marker is red where the camera projects it, seen through the glass.
    const Vec3 p = s.camera->WorldToScreenPoint(marker.transform().Position());
    const Color c = At(img, {p.x, p.y});
    EXPECT_GT(c.r, c.g + 0.25f) << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.r, c.b + 0.25f);
    // The tray panel covers the background with its own colour, blended over it.
    const Color panel = At(img, {tray.min.x + 5, tray.Center().y});
    EXPECT_LT(panel.g, 0.45f);
    EXPECT_GT(panel.b, panel.g);
    // The title shows white letters and a yellow star in its box.
    const int white = CountIn(img, title, [](const Color& k) { return k.r > 0.9f && k.g > 0.9f && k.b > 0.9f; });
    const int yellow = CountIn(img, title, [](const Color& k) { return k.r > 0.8f && k.g > 0.6f && k.b < 0.35f; });
    EXPECT_GT(white, 400);
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(renderer->Stats().glassDrawCalls, 2);
    EXPECT_EQ(renderer->Stats().outlineDrawCalls, 1);
    EXPECT_EQ(renderer->Stats().meshInstances, 38);
}

TEST_F(GlRenderer_, DrawsEveryKindOfObjectInOneCall) {
    Scene scene(ScreenOf(*window));
    BallScene s = BuildBallScene(scene, 144, 6);
    renderer->DrawQuad({.center = {100, 100}, .size = {50, 50}});
    renderer->Render(scene);
    const RenderStats& st = renderer->Stats();
    // The test context is OpenGL 4.5: the six kinds go out as one multi-draw.
    ASSERT_TRUE(renderer->MultiDraws()) << renderer->GlVersion();
    EXPECT_EQ(st.meshInstances, 145);
    EXPECT_EQ(st.opaqueDrawCalls, 1);
    EXPECT_EQ(st.glassDrawCalls, 2);
    EXPECT_EQ(st.outlineDrawCalls, 0);
    EXPECT_LE(st.drawCalls, 1 + 4);
    int64_t expected = 0;
    for (int i = 0; i < 144; ++i) expected += int64_t(s.kinds[size_t(i % 6)]->indices.size() / 3);
    expected += 2 * int64_t(s.ball->GetComponent<MeshRenderer>()->mesh->indices.size() / 3);
    expected += 4 + 2;  // the two background bands and the quad
    EXPECT_EQ(st.triangles, expected);

    // Hidden, inactive and disabled renderers are not collected.
    s.objects[0]->GetComponent<MeshRenderer>()->visible = false;
    s.objects[1]->SetActive(false);
    s.objects[2]->GetComponent<MeshRenderer>()->SetEnabled(false);
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().meshInstances, 142);
}

TEST_F(GlRenderer_, FacesWoundOutwardAreDrawnAndTheirBacksCulled) {
    const struct {
        bool towardCamera;
        bool drawn;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& tc : cases) {
        Scene scene(ScreenOf(*window));
        Single one(scene, FacingTriangle(tc.towardCamera, {0.1f, 0.9f, 0.2f, 1}));
        renderer->Render(scene);
        const Vec3 p = one.camera->WorldToScreenPoint({0, -0.3f, 0});
        const Color c = At(Frame(), {p.x, p.y});
        EXPECT_EQ(c.g > c.r + 0.3f, tc.drawn) << "triangle facing the camera: " << tc.towardCamera;
    }
}

TEST_F(GlRenderer_, OutlineIsABandOfTheGivenWidthInPixels) {
    Scene scene(ScreenOf(*window));
    Single one(scene, Box({1, 1, 1}, {0.3f, 0.5f, 0.9f, 1}));
    one.renderer->outlineColor = {1, 0, 1, 1};
    // The box's right silhouette at mid height, on the face nearest the camera. Along a
    // straight edge of a box the band is about 0.7 of the width (the hull is pushed along
    // the corners' diagonal normals); round objects get the full width.
    const Vec3 edge = one.camera->WorldToScreenPoint({0.5f, 0, -0.5f});
    renderer->Render(scene);
    const Bitmap plain = Frame();
    const Color magenta{1, 0, 1, 1};
    EXPECT_FALSE(Near(At(plain, {edge.x + 3, edge.y}), magenta, 0.2f));

    const struct {
        float width;
        float offset;
        bool outlined;
    } cases[] = {{6, 2, true}, {6, 12, false}, {14, 7, true}, {14, 16, false}, {0, 2, false}};
    for (const auto& tc : cases) {
        one.renderer->outlineEnabled = true;
        one.renderer->outlineWidth = tc.width;
        renderer->Render(scene);
        const Color c = At(Frame(), {edge.x + tc.offset, edge.y});
        EXPECT_EQ(Near(c, magenta, 0.2f), tc.outlined) << "width " << tc.width << " at +" << tc.offset << " px";
        // The outline rings the object; it never paints over the object itself.
        const Color inside = At(Frame(), {edge.x - 6, edge.y});
        EXPECT_FALSE(Near(inside, magenta, 0.3f));
    }
    one.renderer->outlineEnabled = false;
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().outlineDrawCalls, 0);
}

TEST_F(GlRenderer_, GlassShowsARimAndKeepsTheInsideVisible) {
    Scene scene(ScreenOf(*window));
    BallScene s = BuildBallScene(scene, 0, 1);
    const Vec3 centre = s.camera->WorldToScreenPoint({0, 0, 0});
    const Vec3 rim = s.camera->WorldToScreenPoint({2.3f, 0, 0});  // just inside the silhouette
    s.ball->GetComponent<MeshRenderer>()->visible = false;
    renderer->Render(scene);
    const Bitmap without = Frame();
    s.ball->GetComponent<MeshRenderer>()->visible = true;
    renderer->Render(scene);
    const Bitmap with = Frame();
    // Nearly clear in the middle, clearly brighter at the rim.
    const float centreGain = Luma(At(with, {centre.x, centre.y})) - Luma(At(without, {centre.x, centre.y}));
    const float rimGain = Luma(At(with, {rim.x, rim.y})) - Luma(At(without, {rim.x, rim.y}));
    EXPECT_GE(centreGain, 0.0f);
    EXPECT_LT(centreGain, 0.15f);
    EXPECT_GT(rimGain, centreGain + 0.05f);

    // An object inside stays visible through the shell.
    GameObject& go = scene.CreateObject("Inside");
    go.AddComponent<MeshRenderer>().mesh = Sphere(0.5f, 10, 14, {0.1f, 0.8f, 0.2f, 1});
    renderer->Render(scene);
    const Color c = At(Frame(), {centre.x, centre.y});
    EXPECT_GT(c.g, c.r + 0.3f);
}

TEST_F(GlRenderer_, BillboardsAppearAtTheirWorldPosition) {
    Scene scene(ScreenOf(*window));
    Camera& cam = AddCamera(scene);
    cam.transform().SetRotation(EulerDegrees(10, 5, 0));
    const Vec3 where{0.5f, -1.0f, 0};
    const Billboard dots[] = {{.position = where, .size = {0.6f, 0.6f}, .color = {1, 0.3f, 0, 1}}};
    renderer->DrawBillboards(dots, {.blend = BlendMode::Alpha});
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().billboardDrawCalls, 1);
    const Vec3 p = cam.WorldToScreenPoint(where);
    const Color c = At(Frame(), {p.x, p.y});
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.b, 0.3f);
    // Queued draws last one frame only.
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().billboardDrawCalls, 0);
    EXPECT_FALSE(Near(At(Frame(), {p.x, p.y}), c, 0.1f));
}

TEST_F(GlRenderer_, UnderlayIsCoveredByTheWorldAndOverlayCoversIt) {
    Scene scene(ScreenOf(*window));
    Single one(scene, Box({1.5f, 1.5f, 1.5f}, {0.2f, 0.9f, 0.2f, 1}));
    const Vec3 p = one.camera->WorldToScreenPoint({0, 0, -0.75f});
    const struct {
        DrawLayer layer;
        bool quadVisible;
    } cases[] = {{DrawLayer::Underlay, false}, {DrawLayer::Overlay, true}};
    for (const auto& tc : cases) {
        renderer->DrawQuad({.center = {p.x, p.y}, .size = {40, 40}, .color = {0, 0, 1, 1}, .layer = tc.layer});
        renderer->Render(scene);
        const Color c = At(Frame(), {p.x, p.y});
        EXPECT_EQ(Near(c, {0, 0, 1, 1}, 0.02f), tc.quadVisible);
    }
}

TEST_F(GlRenderer_, AViewOverTheUiDrawsItsWorldInsideItsRectOnly) {
    Scene scene(ScreenOf(*window));
    // Made first, so the main camera has to be found past it.
    GameObject& viewGo = scene.CreateObject("Preview");
    viewGo.transform().SetPosition({0, 100, -13});
    Camera& view = viewGo.AddComponent<Camera>();
    view.fieldOfView = 40;
    view.overUi = true;
    view.rect = {0.25f, 0.25f, 0.5f, 0.5f};
    GameObject& boxGo = scene.CreateObject("Red");
    boxGo.transform().SetPosition({0, 100, 0});
    boxGo.AddComponent<MeshRenderer>().mesh = Box({1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    Single one(scene, Box({1.5f, 1.5f, 1.5f}, {0.2f, 0.9f, 0.2f, 1}));

    const Vec2 screen = scene.ScreenSize();
    const Vec2 middle = screen * 0.5f;
    const Vec2 insideRectOffBox = screen * Vec2{0.3f, 0.3f};
    const Vec2 outsideRect = screen * Vec2{0.1f, 0.1f};
    const Color blue{0, 0, 1, 1}, red{0.9f, 0.1f, 0.1f, 1};
    const auto frame = [&] {
        renderer->DrawQuad({.center = middle, .size = screen, .color = blue});
        renderer->Render(scene);
        return Frame();
    };

    Bitmap img = frame();
    // Each view draws its own box only: two instances, one call each.
    EXPECT_EQ(renderer->Stats().meshInstances, 2);
    EXPECT_EQ(renderer->Stats().opaqueDrawCalls, 2);
    // The red box shows over the full-screen UI quad and over the main camera's green box;
    // around it the view keeps the UI (no background of its own), and outside its rect
    // nothing of it is drawn.
    EXPECT_GT(At(img, middle).r, 0.5f);
    EXPECT_LT(At(img, middle).g, 0.4f);
    EXPECT_TRUE(Near(At(img, insideRectOffBox), blue, 0.02f));
    EXPECT_TRUE(Near(At(img, outsideRect), blue, 0.02f));

    // Switched off, the view leaves the UI as it was.
    viewGo.SetActive(false);
    img = frame();
    EXPECT_TRUE(Near(At(img, middle), blue, 0.02f));
    EXPECT_FALSE(Near(At(img, middle), red, 0.3f));
}

TEST_F(GlRenderer_, MultisamplingIsChosenByTheRendererUnlessTheDefSaysSo) {
    // CI draws with llvmpipe: a software renderer, which gets no multisampling by default.
    ASSERT_TRUE(renderer->IsSoftware());
    Scene scene(ScreenOf(*window));
    renderer->Render(scene);
    EXPECT_EQ(renderer->Samples(), 0);
    renderer.reset();
    GlRendererDef def;
    def.window = window.get();
    def.msaaSamples = 4;
    renderer = GlRenderer::Create(std::move(def), log);
    ASSERT_NE(renderer, nullptr);
    renderer->Render(scene);
    EXPECT_EQ(renderer->Samples(), 4);
    // Multisampled frames are resolved off screen and copied to the window.
    EXPECT_FALSE(renderer->DrewToWindow());
}

TEST_F(GlRenderer_, AFrameDrawnStraightIntoTheWindowIsTheOneDrawnOffScreen) {
    Scene scene(ScreenOf(*window));
    BallScene s = BuildBallScene(scene, 36, 6);
    s.objects[2]->GetComponent<MeshRenderer>()->outlineEnabled = true;
    s.objects[2]->GetComponent<MeshRenderer>()->outlineWidth = 4;
    const Vec2 screen = scene.ScreenSize();
    const auto queueUi = [&] {
        renderer->DrawQuad({.center = {screen.x / 2, 80}, .size = {screen.x - 40, 100}, .color = {0.25f, 0.2f, 0.45f, 0.85f}});
        renderer->DrawText("LEVEL 3", {{0, screen.y - 110}, {screen.x, 70}}, {.size = 40, .color = Color::White()});
    };
    queueUi();
    renderer->Render(scene);
    // Without multisampling nothing is copied: the window holds the frame itself.
    ASSERT_TRUE(renderer->DrewToWindow());
    Bitmap direct;
    ASSERT_TRUE(renderer->ReadPixels(direct));

    queueUi();
    Bitmap offscreen;
    ASSERT_TRUE(renderer->CaptureFrame(scene, offscreen));
    ASSERT_EQ(direct.Width(), offscreen.Width());
    ASSERT_EQ(direct.Height(), offscreen.Height());
    EXPECT_EQ(direct.Width(), int(screen.x));
    // The window's buffer and the off-screen one are different surfaces to the driver
    // (llvmpipe rounds a few dozen edge pixels one step apart): the same frame, within a step.
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < direct.Pixels().size(); ++i) {
        const int d = std::abs(int(direct.Pixels()[i]) - int(offscreen.Pixels()[i]));
        differing += d != 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, direct.Pixels().size() / 1000);
    // A picture of the ball and the UI, not a cleared screen.
    const Color sky = At(direct, {5, screen.y / 2});
    EXPECT_GT(CountIn(direct, {{0, 0}, screen}, [&](const Color& k) { return !Near(k, sky, 0.1f); }),
              int(screen.x * screen.y / 10));

    // The next frame goes to the window again, and is read from there.
    renderer->Render(scene);
    EXPECT_TRUE(renderer->DrewToWindow());
    Bitmap again;
    ASSERT_TRUE(renderer->ReadPixels(again));
    EXPECT_NE(again.Pixels(), direct.Pixels()) << "the UI queued for the first frames is gone";
}

TEST_F(GlRenderer_, ScreenshotNeedsADrawnFrameAndAWritablePath) {
    EXPECT_FALSE(renderer->Screenshot(::testing::TempDir() + "pl_never.png"));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "no frame drawn yet"));
    Scene scene(ScreenOf(*window));
    renderer->Render(scene);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "cannot write"));
}

TEST_F(GlRenderer_, MissingMeshFileIsLoggedOnceAndSkipped) {
    Scene scene(ScreenOf(*window));
    AddCamera(scene);
    for (int i = 0; i < 3; ++i) {
        GameObject& go = scene.CreateObject("Broken");
        go.AddComponent<MeshRenderer>().meshPath = "meshes/none.mesh";
    }
    renderer->Render(scene);
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().meshInstances, 0);
    int lines = 0;
    for (const LogLine& l : capture->Lines()) lines += l.text.find("none.mesh") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GlRenderer_, RenderTargetFollowsTheSceneScreenSize) {
    Scene scene;
    scene.SetScreenSize({200, 300});
    renderer->Render(scene);
    Bitmap img = Frame();
    EXPECT_EQ(img.Width(), 200);
    EXPECT_EQ(img.Height(), 300);
    scene.SetScreenSize({120, 80});
    renderer->Render(scene);
    img = Frame();
    EXPECT_EQ(img.Width(), 120);
    EXPECT_EQ(img.Height(), 80);
}

class GlRendererAssets : public RenderFixture {
protected:
    void WriteAssets() override {
        // A white panel with a 16 px transparent corner notch, sliced by 16 px borders;
        // a plain orange picture; a blue texture for a mesh.
        Bitmap panel(64, 64, Color::White());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) panel.At(x, 63 - y)[3] = 0;  // bottom-left corner cut
        }
        ASSERT_TRUE(panel.SavePng(assetRoot + "/sprites/panel.png"));
        ASSERT_TRUE(Bitmap(32, 16, {1, 0.5f, 0, 1}).SavePng(assetRoot + "/sprites/badge.png"));
        ASSERT_TRUE(Bitmap(8, 8, {0, 0, 1, 1}).SavePng(assetRoot + "/blue.png"));
        // 256x256 in four quadrants: red and green below, blue and yellow above.
        Bitmap quad(256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const bool right = x >= 128, upper = y < 128;
                const Color c = upper ? (right ? Color{1, 1, 0, 1} : Color{0, 0, 1, 1})
                                      : (right ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
                uint8_t* p = quad.At(x, y);
                p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
            }
        }
        ASSERT_TRUE(quad.SavePng(assetRoot + "/sprites/quad.png"));
        std::ofstream(assetRoot + "/sprites/index.json")
            << R"({"panel": {"file": "panel.png", "border": [16, 16, 16, 16]},
                   "badge": {"file": "badge.png", "border": [0, 0, 0, 0]},
                   "quad": {"file": "quad.png"},
                   "broken": {"border": [1, 2, 3, 4]}})";
    }
};

TEST_F(GlRendererAssets, SlicedSpriteKeepsItsCornersAtPictureSize) {
    Scene scene(ScreenOf(*window));
    // Panel 300x200 at (100, 100): the cut corner stays 8x8 pixels at the bottom-left.
    renderer->DrawSprite("panel", {{100, 100}, {300, 200}}, {.color = {0.2f, 0.8f, 0.3f, 1}});
    renderer->Render(scene);
    const Bitmap img = Frame();
    const Color green{0.2f, 0.8f, 0.3f, 1};
    EXPECT_TRUE(Near(At(img, {250, 200}), green, 0.02f));
    EXPECT_TRUE(Near(At(img, {110, 110}), green, 0.02f));
    EXPECT_FALSE(Near(At(img, {103, 103}), green, 0.2f));
    EXPECT_EQ(renderer->SpriteSize("panel"), (Vec2{64, 64}));
    EXPECT_EQ(renderer->SpriteSize("badge"), (Vec2{32, 16}));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "\"broken\" has no file"));
}

TEST_F(GlRendererAssets, FilledAndAspectKeptSpritesCoverOnlyTheirPart) {
    Scene scene(ScreenOf(*window));
    const Color orange{1, 0.5f, 0, 1};
    // Horizontal fill of 0.25 from the left over 400 px: the first 100 px only.
    renderer->DrawSprite("badge", {{50, 600}, {400, 50}}, {.fill = FillMethod::Horizontal, .fillAmount = 0.25f});
    // Radial fill of 0.25 from the top, clockwise: the top-right quarter only.
    renderer->DrawSprite("badge", {{100, 300}, {200, 200}}, {.fill = FillMethod::Radial360, .fillAmount = 0.25f});
    // Aspect kept: a 2:1 picture in a 200x200 box is 200x100, centred.
    renderer->DrawSprite("badge", {{300, 50}, {200, 200}}, {.preserveAspect = true});
    renderer->Render(scene);
    const Bitmap img = Frame();
    const struct {
        Vec2 at;
        bool orange;
    } probes[] = {
        {{60, 625}, true},   {{140, 625}, true},  {{160, 625}, false}, {{400, 625}, false},
        {{250, 450}, true},  {{150, 450}, false}, {{250, 350}, false}, {{150, 350}, false},
        {{400, 150}, true},  {{400, 80}, false},  {{400, 220}, false},
    };
    for (const auto& pr : probes) {
        EXPECT_EQ(Near(At(img, pr.at), orange, 0.05f), pr.orange) << pr.at.x << "," << pr.at.y;
    }
}

TEST_F(GlRendererAssets, ARelativeAssetRootStillFindsTheSpritePictures) {
    // The game is often started with --assets build/release/assets: the sprite pictures
    // must be found under that root once, not under the root joined to itself.
    // Run from the root's parent, so the relative root does not climb to / (where joining it
    // twice would happen to work).
    struct WorkingDirectory {
        std::filesystem::path saved = std::filesystem::current_path();
        ~WorkingDirectory() { std::filesystem::current_path(saved); }
    } restore;
    const std::filesystem::path root(assetRoot);
    std::filesystem::current_path(root.parent_path());
    const std::string relative = root.filename().string();
    renderer.reset();
    GlRendererDef def;
    def.window = window.get();
    def.assetRoot = relative;
    renderer = GlRenderer::Create(std::move(def), log);
    ASSERT_NE(renderer, nullptr);
    Scene scene(ScreenOf(*window));
    renderer->DrawSprite("badge", {{100, 100}, {200, 100}});
    renderer->Render(scene);
    EXPECT_TRUE(Near(At(Frame(), {200, 150}), {1, 0.5f, 0, 1}, 0.05f));
    EXPECT_FALSE(capture->Contains(LogLevel::Error, "cannot read image"));
}

TEST_F(GlRendererAssets, UnknownSpriteIsWarnedOnceAndDrawnPlain) {
    Scene scene(ScreenOf(*window));
    for (int i = 0; i < 2; ++i) {
        renderer->DrawSprite("nope", {{10, 10}, {40, 40}}, {.color = {1, 0, 0, 1}});
        renderer->Render(scene);
    }
    EXPECT_TRUE(Near(At(Frame(), {30, 30}), {1, 0, 0, 1}, 0.02f));
    int lines = 0;
    for (const LogLine& l : capture->Lines()) lines += l.text.find("\"nope\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GlRendererAssets, ASpriteIsStoredAtTheSizeItIsDrawnAt) {
    // Drawn at a quarter of its size it is stored at a quarter; drawn whole later, whole.
    // Both times each quadrant shows its own colour where it belongs.
    Scene scene(ScreenOf(*window));
    const struct {
        float side;
        Vec2 stored;
    } cases[] = {{64, {64, 64}}, {256, {256, 256}}, {64, {256, 256}}};
    for (const auto& tc : cases) {
        renderer->DrawSprite("quad", {{100, 100}, {tc.side, tc.side}});
        renderer->Render(scene);
        EXPECT_EQ(renderer->Sprites().StoredSize("quad"), tc.stored) << tc.side;
        const Bitmap img = Frame();
        const float q = tc.side / 4;
        EXPECT_TRUE(Near(At(img, {100 + q, 100 + q}), {1, 0, 0, 1}, 0.02f)) << tc.side;
        EXPECT_TRUE(Near(At(img, {100 + 3 * q, 100 + q}), {0, 1, 0, 1}, 0.02f)) << tc.side;
        EXPECT_TRUE(Near(At(img, {100 + q, 100 + 3 * q}), {0, 0, 1, 1}, 0.02f)) << tc.side;
        EXPECT_TRUE(Near(At(img, {100 + 3 * q, 100 + 3 * q}), {1, 1, 0, 1}, 0.02f)) << tc.side;
    }
    EXPECT_EQ(renderer->SpriteSize("quad"), (Vec2{256, 256}));
}

TEST_F(GlRendererAssets, SpritesAndTextTakingTurnsAreOneDrawPerLayer) {
    // Pictures and letters interleaved, as buttons with labels are: one call for the
    // underlay with the sky behind it and one for the overlay, and each piece in its place.
    Scene scene(ScreenOf(*window));
    for (int i = 0; i < 6; ++i) {
        const float y = 40 + 140 * float(i);
        renderer->DrawSprite(i % 2 ? "badge" : "quad", {{40, y}, {120, 120}});
        renderer->DrawText("M", {{200, y}, {120, 120}}, {.size = 60, .color = {1, 1, 1, 1}});
        renderer->DrawQuad({.center = {420, y + 60}, .size = {60, 60}, .color = {0, 0, 0, 1},
                            .layer = i % 2 ? DrawLayer::Underlay : DrawLayer::Overlay});
    }
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().uiDrawCalls, 2);
    const Bitmap img = Frame();
    const auto ink = [](const Color& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
    for (int i = 0; i < 6; ++i) {
        const float y = 40 + 140 * float(i);
        const Color picture = i % 2 ? Color{1, 0.5f, 0, 1} : Color{1, 0, 0, 1};
        EXPECT_TRUE(Near(At(img, {70, y + 20}), picture, 0.05f)) << i;
        EXPECT_GT(CountIn(img, {{200, y}, {120, 120}}, ink), 200) << i;
        EXPECT_TRUE(Near(At(img, {420, y + 60}), {0, 0, 0, 1}, 0.02f)) << i;
    }
}

TEST_F(GlRendererAssets, MeshTextureIsLaidOverTheVertexColour) {
    Scene scene(ScreenOf(*window));
    Single one(scene, Box({1.5f, 1.5f, 1.5f}, Color::White()));
    one.renderer->texturePath = "blue.png";
    renderer->Render(scene);
    const Vec3 p = one.camera->WorldToScreenPoint({0, 0, -0.75f});
    const Color c = At(Frame(), {p.x, p.y});
    EXPECT_GT(c.b, c.r + 0.3f);
    EXPECT_GT(c.b, c.g + 0.3f);
}

TEST_F(GlRenderer_, TextIsMeasuredLaidOutAndCached) {
    const Vec2 one = renderer->MeasureText("LEVEL 1", {.size = 40});
    const Vec2 three = renderer->MeasureText("LEVEL 123", {.size = 40});
    const Vec2 big = renderer->MeasureText("LEVEL 1", {.size = 80});
    const Vec2 twoLines = renderer->MeasureText("LEVEL\n1", {.size = 40});
    EXPECT_GT(one.x, 100);
    EXPECT_GT(three.x, one.x + 20);
    EXPECT_NEAR(big.x, one.x * 2, one.x * 0.15f);
    EXPECT_GT(twoLines.y, one.y * 1.8f);
    EXPECT_LT(twoLines.x, one.x);

    // A clock that shows a new text every frame keeps only the recent runs.
    Scene scene;
    scene.SetScreenSize({64, 64});
    for (int i = 0; i < 200; ++i) {
        renderer->DrawText(std::to_string(i), {{0, 0}, {64, 64}}, {.size = 20});
        renderer->Render(scene);
    }
    EXPECT_LE(renderer->TextCache().RunCount(), 125u);
    EXPECT_GE(renderer->TextCache().RunCount(), 100u);
}

TEST_F(GlRenderer_, LeftAndRightAlignedTextSitsAtItsBoxEdge) {
    Scene scene(ScreenOf(*window));
    const DrawRect box{{100, 400}, {340, 60}};
    const struct {
        TextAlign align;
        float inkFrom, inkTo;  // where ink must be, in box x
    } cases[] = {{TextAlign::Left, 0, 40}, {TextAlign::Right, 300, 340}};
    for (const auto& tc : cases) {
        renderer->DrawText("MM", box, {.size = 40, .color = {1, 1, 1, 1}, .align = tc.align});
        renderer->Render(scene);
        const Bitmap img = Frame();
        const auto ink = [](const Color& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
        EXPECT_GT(CountIn(img, {{box.min.x + tc.inkFrom, box.min.y}, {40, box.size.y}}, ink), 100);
        EXPECT_EQ(CountIn(img, {{box.min.x + 120, box.min.y}, {100, box.size.y}}, ink), 0);
    }
}

class GlRendererEs : public RenderFixture {
protected:
    void SetUp() override {
        api = GlApi::Es30;
        RenderFixture::SetUp();
    }
};

TEST_F(GlRendererEs, ManyKindsGoOutAsOneInstancedCallPerMesh) {
    ASSERT_FALSE(renderer->MultiDraws());
    Scene scene(ScreenOf(*window));
    BuildBallScene(scene, 30, 3);
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().opaqueDrawCalls, 3);
    EXPECT_EQ(renderer->Stats().meshInstances, 31);
    EXPECT_FALSE(capture->Contains(LogLevel::Error, "renderer:"));
}

TEST_F(GlRendererEs, TheSameShadersRunOnOpenGlEs3) {
    EXPECT_TRUE(renderer->IsEs()) << renderer->GlVersion();
    Scene scene(ScreenOf(*window));
    Single one(scene, Sphere(0.8f, 12, 16, {0.9f, 0.2f, 0.2f, 1}));
    one.renderer->outlineEnabled = true;
    one.renderer->outlineWidth = 4;
    renderer->DrawText("ES \u2B50", {{0, 0}, {200, 80}}, {.size = 30});
    renderer->Render(scene);
    const Vec3 p = one.camera->WorldToScreenPoint({0, 0, 0});
    const Color c = At(Frame(), {p.x, p.y});
    EXPECT_GT(c.r, c.g + 0.3f);
    EXPECT_FALSE(capture->Contains(LogLevel::Error, "renderer:"));
}

TEST_F(GlRenderer_, AClockThatChangesEveryFrameKeepsTheTextAtlasSmall) {
    // Runs dropped after their idle frames leave their space behind. Labels that stay on
    // screen, added now and then, would keep every page the clock has filled alive; pages
    // that become mostly such space are given up instead (their labels set again), so the
    // atlas stays near what is drawn at once.
    Scene scene;
    scene.SetScreenSize({256, 256});
    std::vector<std::string> labels;
    for (int i = 0; i < 900; ++i) {
        if (i % 30 == 0) labels.push_back("L" + std::to_string(i));
        for (size_t l = 0; l < labels.size(); ++l) {
            renderer->DrawText(labels[l], {{float(l % 6) * 40, 128 + float(l / 6) * 20}, {40, 20}}, {.size = 14});
        }
        renderer->DrawText(std::to_string(100000 + i), {{0, 0}, {256, 64}}, {.size = 28});
        renderer->Render(scene);
    }
    EXPECT_LE(renderer->TextAtlas().Pages(), 3);
    EXPECT_LE(size_t(renderer->TextAtlas().LiveRegions()), labels.size() + 125);
    const Bitmap img = Frame();
    const auto ink = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(CountIn(img, {{0, 0}, {256, 64}}, ink), 100);
    EXPECT_GT(CountIn(img, {{0, 128}, {256, 20}}, ink), 100);
}
