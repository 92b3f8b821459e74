// Photographs every screen and pop-up of the real play scene, so that a change to how the
// layouts are built can be checked picture by picture against the tree before it.
//
//   screen-gallery --out DIR [--assets DIR] [--settle SECONDS]
//   screen-gallery --compare BEFORE AFTER [--diff DIR]
//
// The first form opens each screen and pop-up by name through the StateManager, lets its
// opening play out on fixed 1/60 s frames, and writes for each one
//   DIR/<Name>.png       the frame, drawn by the real renderer on SDL's offscreen driver
//   DIR/<Name>.ui.json   the driver's "ui" section at that frame (what a script sees)
// and, once, DIR/layout.txt: every UI object under the screens' roots right after they are
// built, with the fields of its components. Two trees that build the same layout give the
// same layout.txt even where a difference would not show in a picture (a decoration that
// takes touches, a button without its press effect).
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
#include "platform/Bitmap.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/GButton.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateManager.h"

using namespace pl;
using Json = Driver::Json;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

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

int RunGallery(const std::string& outDir, const std::string& assets, float settle) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::filesystem::create_directories(outDir);
    Log log;
    log.SetEnabled(false);
    std::string error;
    std::unique_ptr<SdlGlWindowBackend> window = SdlGlWindowBackend::Create(
        SdlGlWindowBackendDef{.width = kWidth, .height = kHeight, .assetRoot = assets, .paced = false}, log, error);
    if (!window) {
        std::cerr << "screen-gallery: " << error << "\n";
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
    PlaySceneBuilder::Build(scene);
    DumpLayout(scene, outDir + "/layout.txt");

    Driver driver{scene, DriverDef{.frameDelta = kFrame, .step = [&](float dt) {
                                       window->PollEvents(scene);
                                       scene.Tick(dt);
                                       window->Present(scene);
                                   }}};
    GameDriver::Attach(driver);
    auto seconds = [&](float s) { driver.Execute(Json{{"do", "seconds"}, {"s", s}}); };
    auto shoot = [&](const std::string& name) {
        if (!window->Screenshot(outDir + "/" + name + ".png", error)) {
            std::cerr << "screen-gallery: " << name << ": " << error << "\n";
            return false;
        }
        const Json state = driver.Execute(Json{{"do", "state"}, {"sections", {"ui"}}});
        std::ofstream(outDir + "/" + name + ".ui.json") << state["state"]["ui"].dump(1) << "\n";
        std::cout << name << "\n";
        return true;
    };

    StateManager& screens = StateManager::I();
    bool ok = true;
    seconds(settle);
    for (const char* name : ScreensBuilder::kScreenNames) {
        if (screens.CurrentStateName() != name) screens.LoadState(name);
        seconds(settle);
        ok = shoot(name) && ok;
    }
    // The pop-ups open over the home screen, the one a player sees most often under them.
    screens.LoadState("Home");
    seconds(settle);
    for (const char* name : ScreensBuilder::kPopupNames) {
        screens.LoadPopup(name);
        seconds(settle);
        ok = shoot(name) && ok;
        screens.ExitPopUpAll();
        seconds(settle);
    }
    return ok ? 0 : 1;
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

}  // namespace

int main(int argc, char** argv) {
    std::string out, assets = PL_ASSET_DIR, compareA, compareB, diffDir;
    float settle = 1.5f;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
        else if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) settle = float(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--compare") && i + 2 < argc) compareA = argv[++i], compareB = argv[++i];
        else if (!std::strcmp(argv[i], "--diff") && i + 1 < argc) diffDir = argv[++i];
        else {
            std::cerr << "usage: screen-gallery --out DIR [--assets DIR] [--settle SECONDS]\n"
                         "       screen-gallery --compare BEFORE AFTER [--diff DIR]\n";
            return 1;
        }
    }
    if (!compareA.empty()) return Compare(compareA, compareB, diffDir);
    if (out.empty()) {
        std::cerr << "screen-gallery: --out DIR names the folder for the pictures\n";
        return 1;
    }
    return RunGallery(out, assets, settle);
}
