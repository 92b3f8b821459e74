// Photographs every screen and pop-up of the real play scene at several screen shapes, so
// that a change to how the layouts are built can be checked picture by picture against the
// tree before it, and checks the pictures.
//
//   screen-gallery --out DIR [--shapes WxH,...] [--check] [--assets DIR] [--settle SECONDS]
//   screen-gallery --compare BEFORE AFTER [--diff DIR]
//
// The first form builds the play scene once per shape (540x960 unless --shapes names
// others) as a first start after a crash, so that it passes the loading scene with the
// first-start panel, the tracking pre-prompt and the crash notice by pressing their buttons;
// then it opens each screen and pop-up by name through the StateManager, lets its opening
// play out on fixed 1/60 s frames, and writes for each one
//   DIR/<W>x<H>/<Name>.png       the frame, drawn by the real renderer on SDL's offscreen driver
//   DIR/<W>x<H>/<Name>.ui.json   the driver's "ui" section at that frame (what a script sees)
// and DIR/<W>x<H>/layout.txt: every UI object under the screens' roots right after they are
// built, with the fields of its components. Two trees that build the same layout give the
// same layout.txt even where a difference would not show in a picture (a decoration that
// takes touches, a button without its press effect).
//
// With --check each picture must be made and not blank, and nothing the 2D pass draws may
// leave the screen; every fault is printed and the exit status is 1. CTest runs it so at
// three shapes (tests/CMakeLists.txt).
//
// The second form compares the PNGs of two such folders pixel by pixel, prints one line
// per picture, and with --diff writes a picture of where they differ.
//
// Sections: the layout dump, the gallery run, the comparison, main.
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/SdlGlWindowBackend.h"
#include "platform/Renderer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/Bitmap.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiDrawItem.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/GButton.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateManager.h"
#include "services/CrashReporter.h"

using namespace pl;
using Json = Driver::Json;

namespace {

constexpr float kFrame = 1.0f / 60;

// ---- the layout dump -----------------------------------------------------------------

std::string TypeName(const Component& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(c).name();
    std::free(name);
    return out;
}

// Rounded so that float noise in a computed size never reads as a change of layout.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    std::string s = buf;
    if (s == "-0.000") s = "0.000";
    return s;
}
std::string V2(Vec2 v) { return "(" + Num(v.x) + "," + Num(v.y) + ")"; }
std::string V3(Vec3 v) { return "(" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + ")"; }
std::string Col(Color c) { return "rgba(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")"; }
std::string PathOrNone(const Component* c) { return c ? Driver::PathOf(c->gameObject()) : "none"; }

void DumpComponent(std::ostream& out, const Component& c) {
    out << "    " << TypeName(c);
    if (auto* r = dynamic_cast<const RectTransform*>(&c)) {
        out << " min" << V2(r->anchorMin) << " max" << V2(r->anchorMax) << " pivot" << V2(r->pivot) << " pos"
            << V2(r->anchoredPosition) << " size" << V2(r->sizeDelta);
    }
    if (auto* g = dynamic_cast<const Graphic*>(&c)) {
        out << " enabled=" << c.Enabled() << " color=" << Col(g->color) << " raycast=" << g->raycastTarget;
    }
    if (auto* i = dynamic_cast<const Image*>(&c)) {
        out << " sprite='" << i->sprite << "' type=" << int(i->type) << " aspect=" << i->preserveAspect;
        if (i->type == Image::Type::Filled) {
            out << " fill=" << int(i->fillMethod) << "/" << Num(i->fillAmount) << "/" << i->fillOrigin << "/"
                << i->fillClockwise;
        }
    }
    if (auto* t = dynamic_cast<const UiText*>(&c)) {
        std::string text = t->text;
        for (char& ch : text) ch = ch == '\n' ? '|' : ch;
        // The outline's and the shadow's colours are drawn only when they are on.
        out << " text='" << text << "' size=" << Num(t->fontSize) << " align=" << int(t->alignment)
            << " bold=" << t->bold << " outline=" << (t->outline ? Col(t->outlineColor) : "off")
            << " shadow=" << (t->shadow ? Col(t->shadowColor) : "off") << " font='" << t->font << "'";
    }
    if (auto* b = dynamic_cast<const Button*>(&c)) {
        out << " interactable=" << b->interactable << " target=" << PathOrNone(b->targetGraphic.Get())
            << " colors=" << Col(b->normalColor) << Col(b->pressedColor) << Col(b->disabledColor);
    }
    if (auto* p = dynamic_cast<const GButton*>(&c)) {
        out << " graphic=" << PathOrNone(p->graphic.Get()) << " yOffset=" << Num(p->yOffset)
            << " shadowLike=" << p->isShadowLike;
    }
    if (auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
        out << " alpha=" << Num(g->alpha) << " interactable=" << g->interactable << " blocks=" << g->blocksRaycasts;
    }
    if (auto* cv = dynamic_cast<const Canvas*>(&c)) {
        out << " order=" << cv->sortingOrder << " reference=" << V2(cv->referenceResolution);
    }
    out << "\n";
}

void DumpTree(std::ostream& out, const GameObject& go) {
    const Transform& t = go.transform();
    out << Driver::PathOf(go) << " active=" << go.ActiveSelf() << " scale" << V3(t.LocalScale()) << " euler"
        << V3(t.LocalEulerAngles()) << "\n";
    for (const auto& c : go.Components()) DumpComponent(out, *c);
    for (const Transform* child : t.Children()) DumpTree(out, child->gameObject());
}

void DumpLayout(const Scene& scene, const std::string& file) {
    std::ofstream out(file);
    std::vector<std::string> roots(std::begin(ScreensBuilder::kScreenNames), std::end(ScreensBuilder::kScreenNames));
    roots.insert(roots.end(), std::begin(ScreensBuilder::kPopupNames), std::end(ScreensBuilder::kPopupNames));
    roots.push_back("Shield");
    for (const std::string& name : roots) {
        if (const GameObject* root = scene.FindRoot(name)) {
            DumpTree(out, *root);
        } else {
            out << name << " MISSING\n";
        }
    }
}

// ---- the gallery run -----------------------------------------------------------------

struct Shape {
    int width = 540, height = 960;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A picture is blank when one colour (to 4 bits a channel) covers nearly all of it: a
// screen that drew nothing, or only its clear colour. A single line of text on a plain
// backdrop (the pre-prompt's "tap anywhere", 0.3 % of a landscape window) is not blank.
std::string BlankReason(const Bitmap& frame) {
    std::vector<int> bins(4096, 0);
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const uint8_t* p = frame.At(x, y);
            ++bins[size_t((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4))];
        }
    }
    const int total = frame.Width() * frame.Height();
    const int largest = *std::max_element(bins.begin(), bins.end());
    if (total == 0) return "the picture is empty";
    if (largest > total / 1000 * 999) return "blank: one colour covers more than 99.9 %";
    return "";
}

// Where an item's ink goes, in screen pixels: a text by the block the renderer lays out
// inside its box (wrapped to the box's width, placed by its alignment, with its outline);
// a picture that keeps its aspect by the part of its rect it fills.
void DrawnExtent(const UiDrawItem& item, Renderer& renderer, Vec2& lo, Vec2& hi) {
    Vec2 c = item.rect.Center(), half{item.rect.width * 0.5f, item.rect.height * 0.5f};
    if (item.kind == UiDrawItem::Kind::Text) {
        const Vec2 block = renderer.MeasureText(item.text, TextStyle{.size = item.fontSizePixels,
                                                                     .bold = item.bold,
                                                                     .maxWidth = item.rect.width});
        const int a = int(item.alignment);
        const float column = float(a % 3) * 0.5f, row = 1.0f - float(a / 3) * 0.5f;  // 0 left/bottom, 1 right/top
        const Vec2 box = item.rect.Min(), size = item.rect.Size();
        c = {box.x + column * size.x + (0.5f - column) * block.x, box.y + row * size.y + (0.5f - row) * block.y};
        const float ring = item.outline ? std::max(1.0f, item.fontSizePixels * 0.06f) : 0;
        half = block * 0.5f + Vec2{ring, ring};
    } else if (item.preserveAspect && !item.sprite.empty()) {
        const Vec2 picture = renderer.SpriteSize(item.sprite);
        if (picture.x > 0 && picture.y > 0) {
            const float fit = std::min(item.rect.width / picture.x, item.rect.height / picture.y);
            half = picture * fit * 0.5f;
        }
    }
    const float t = glm::radians(item.rotationDegrees);
    const Vec2 reach{std::abs(half.x * std::cos(t)) + std::abs(half.y * std::sin(t)),
                     std::abs(half.x * std::sin(t)) + std::abs(half.y * std::cos(t))};
    lo = c - reach;
    hi = c + reach;
}

// Everything the renderer's 2D pass draws this frame, visible enough to see, must lie on
// the screen (a pixel of slack for rounding).
std::vector<std::string> OffScreen(Scene& scene, Renderer& renderer, Vec2 screen) {
    std::vector<UiDrawItem> items;
    scene.Ui().BuildDrawList(items);
    std::vector<std::string> out;
    for (const UiDrawItem& item : items) {
        if (item.color.a < 0.05f || item.rect.Empty()) continue;
        if (item.kind == UiDrawItem::Kind::Text && item.text.empty()) continue;
        Vec2 lo, hi;
        DrawnExtent(item, renderer, lo, hi);
        if (lo.x >= -1 && lo.y >= -1 && hi.x <= screen.x + 1 && hi.y <= screen.y + 1) continue;
        const GameObject* go = scene.Get(item.source);
        char where[128];
        std::snprintf(where, sizeof where, " spans x %.0f..%.0f, y %.0f..%.0f", double(lo.x), double(hi.x),
                      double(lo.y), double(hi.y));
        out.push_back((go ? Driver::PathOf(*go) : std::string("?")) + where);
    }
    return out;
}

// One shape: a fresh play scene on a window of that size, every screen and pop-up opened
// by name and photographed into DIR/<shape>/. Returns the number of faults the check found
// (with `check`), or of pictures that could not be written.
int RunShape(const Shape& shape, const std::string& outDir, const std::string& assets, float settle, bool check) {
    const std::string dir = outDir + "/" + shape.Name();
    std::filesystem::create_directories(dir);
    Log log;
    log.SetEnabled(false);
    std::string error;
    std::unique_ptr<SdlGlWindowBackend> window = SdlGlWindowBackend::Create(
        SdlGlWindowBackendDef{.width = shape.width, .height = shape.height, .assetRoot = assets, .paced = false}, log,
        error);
    if (!window) {
        std::cerr << "screen-gallery: " << shape.Name() << ": " << error << "\n";
        return 1;
    }
    MemoryPreferenceStore store;
    HeadlessAudioDevice audio{log};
    Scene scene{SceneDef{.log = &log,
                         .audio = &audio,
                         .store = &store,
                         .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                         .assetRoot = assets,
                         .seed = 7,
                         .screenSize = window->PixelSize()}};
    // A first start after a crash: the loading scene with the first-start panel, then the
    // tracking pre-prompt, then the crash notice over home.
    const std::string dataDir = dir + "/data";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir + "/" + CrashReporter::kFileName)
        << "Pebble Loft closed unexpectedly.\nwhat: signal: SIGSEGV\ntime: 1797940800 (seconds since 1970, UTC)\n"
           "version: gallery\nbacktrace:\n";
    PlaySceneBuilder::Build(scene, PlaySceneDef{.dataDir = dataDir, .loadingScene = true});
    DumpLayout(scene, dir + "/layout.txt");

    // The frames between pictures are stepped without drawing: only the photographed one
    // is rendered, which keeps a large shape on a software renderer quick.
    Driver driver{scene, DriverDef{.frameDelta = kFrame, .step = [&](float dt) {
                                       window->PollEvents(scene);
                                       scene.Tick(dt);
                                   }}};
    GameDriver::Attach(driver);
    auto seconds = [&](float s) { driver.Execute(Json{{"do", "seconds"}, {"s", s}}); };
    const Vec2 size = window->PixelSize();
    int faults = 0;
    auto shoot = [&](const std::string& name) {
        window->Present(scene);
        Bitmap frame;
        if (!window->Capture(scene, frame, error) || !frame.SavePng(dir + "/" + name + ".png", &error)) {
            std::cerr << "screen-gallery: " << shape.Name() << "/" << name << ": " << error << "\n";
            ++faults;
            return;
        }
        const Json state = driver.Execute(Json{{"do", "state"}, {"sections", {"ui"}}});
        std::ofstream(dir + "/" + name + ".ui.json") << state["state"]["ui"].dump(1) << "\n";
        std::cout << shape.Name() << "/" << name << "\n";
        if (!check) return;
        if (const std::string blank = BlankReason(frame); !blank.empty()) {
            std::cout << "  FAULT " << blank << "\n";
            ++faults;
        }
        for (const std::string& off : OffScreen(scene, window->GetRenderer(), size)) {
            std::cout << "  FAULT off the screen: " << off << "\n";
            ++faults;
        }
    };

    auto click = [&](const std::string& path) {
        const Json answer = driver.Execute(Json{{"do", "click"}, {"path", path}});
        if (!answer.value("ok", false)) {
            std::cerr << "screen-gallery: " << shape.Name() << ": " << path << ": " << answer.dump() << "\n";
            ++faults;
        }
    };
    seconds(settle);
    shoot("Loading");
    click("Loading/ButtonAccept");
    seconds(settle);
    shoot("TrackingPrompt");
    click("TrackingPrompt/ButtonAllow");
    seconds(settle);
    shoot("TrackingPromptAllowed");
    click("TrackingPrompt/Background");
    seconds(settle);
    shoot("CrashNotice");
    click("CrashNotice/ButtonOk");

    StateManager& screens = StateManager::I();
    seconds(settle);
    shoot("Home");
    // The pop-ups open over the home screen, the one a player sees most often under them.
    for (const char* name : ScreensBuilder::kPopupNames) {
        screens.LoadPopup(name);
        seconds(settle);
        shoot(name);
        screens.ExitPopUpAll();
        seconds(settle);
    }
    // The game screen last, with an ordinary level on the ball.
    PlaySceneBuilder::StartLevel(scene, 3);
    seconds(std::max(settle, 3.0f));
    shoot("Game");
    return faults;
}

// ---- the comparison ------------------------------------------------------------------

int Compare(const std::string& before, const std::string& after, const std::string& diffDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(before)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename());
    }
    std::sort(files.begin(), files.end());
    if (!diffDir.empty()) std::filesystem::create_directories(diffDir);
    int differing = 0;
    for (const auto& file : files) {
        Bitmap a, b;
        std::string error;
        if (!a.Load((std::filesystem::path(before) / file).string(), &error) ||
            !b.Load((std::filesystem::path(after) / file).string(), &error)) {
            std::cout << file.string() << ": " << error << "\n";
            ++differing;
            continue;
        }
        if (a.Width() != b.Width() || a.Height() != b.Height()) {
            std::cout << file.string() << ": sizes differ\n";
            ++differing;
            continue;
        }
        // A diff picture: the after picture dimmed, the differing pixels in magenta.
        Bitmap diff = b;
        int count = 0, largest = 0;
        int minX = a.Width(), minY = a.Height(), maxX = -1, maxY = -1;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const uint8_t* pa = a.At(x, y);
                const uint8_t* pb = b.At(x, y);
                int delta = 0;
                for (int k = 0; k < 4; ++k) delta = std::max(delta, std::abs(int(pa[k]) - int(pb[k])));
                uint8_t* pd = diff.At(x, y);
                if (delta == 0) {
                    for (int k = 0; k < 3; ++k) pd[k] = uint8_t(pd[k] / 4);
                    continue;
                }
                ++count;
                largest = std::max(largest, delta);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                pd[0] = 255, pd[1] = 0, pd[2] = 255, pd[3] = 255;
            }
        }
        if (count == 0) {
            std::cout << file.string() << ": identical\n";
            continue;
        }
        ++differing;
        std::cout << file.string() << ": " << count << " pixels differ (largest channel step " << largest
                  << ", within x " << minX << ".." << maxX << ", y " << minY << ".." << maxY << ")\n";
        if (!diffDir.empty()) diff.SavePng((std::filesystem::path(diffDir) / file).string());
    }
    std::cout << files.size() - size_t(differing) << " of " << files.size() << " pictures identical\n";
    return differing == 0 ? 0 : 2;
}

// "540x960,1080x2400": every shape from 64x64 to 4096x4096.
bool ParseShapes(const std::string& text, std::vector<Shape>& out) {
    std::vector<Shape> shapes;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        Shape s;
        char extra = 0;
        if (std::sscanf(text.substr(at, comma - at).c_str(), "%dx%d%c", &s.width, &s.height, &extra) != 2 ||
            s.width < 64 || s.height < 64 || s.width > 4096 || s.height > 4096) {
            std::cerr << "screen-gallery: --shapes takes WIDTHxHEIGHT[,...], not '" << text << "'\n";
            return false;
        }
        shapes.push_back(s);
        at = comma + 1;
    }
    out = shapes;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, assets = PL_ASSET_DIR, compareA, compareB, diffDir;
    float settle = 1.5f;
    bool check = false;
    std::vector<Shape> shapes{{540, 960}};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
        else if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) settle = float(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--compare") && i + 2 < argc) compareA = argv[++i], compareB = argv[++i];
        else if (!std::strcmp(argv[i], "--diff") && i + 1 < argc) diffDir = argv[++i];
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else if (!std::strcmp(argv[i], "--shapes") && i + 1 < argc && ParseShapes(argv[++i], shapes)) continue;
        else {
            std::cerr << "usage: screen-gallery --out DIR [--assets DIR] [--settle SECONDS] [--shapes WxH,...] [--check]\n"
                         "       screen-gallery --compare BEFORE AFTER [--diff DIR]\n";
            return 1;
        }
    }
    if (!compareA.empty()) return Compare(compareA, compareB, diffDir);
    if (out.empty()) {
        std::cerr << "screen-gallery: --out DIR names the folder for the pictures\n";
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    int faults = 0;
    for (const Shape& shape : shapes) faults += RunShape(shape, out, assets, settle, check);
    if (check) std::cout << (faults == 0 ? "no faults" : std::to_string(faults) + " faults") << "\n";
    return faults == 0 ? 0 : 1;
}
