#include "app/GameScreenFit.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace pl {

namespace {

// Where the buttons sit below the tray, in the game screen's canvas units (1080x1920
// reference): their bottom edge above the screen's, their centres either side of the middle.
constexpr float kBoosterBottom = 64;
constexpr float kBoosterApart = 180;
// Smallest share of their full size the buttons shrink to before they move beside the tray.
constexpr float kSmallestBooster = 0.7f;
// Share of a slot (one tray unit across) an object in it may fill.
constexpr float kSlotFill = 0.86f;

}  // namespace

void GameScreenFit::Update() {
    if (scene().ScreenSize() != fittedFor_) Fit();
}

void GameScreenFit::Fit() {
    fittedFor_ = scene().ScreenSize();
    Camera* camera = def_.camera.Get();
    if (!camera) return;
    Transform& eye = camera->transform();
    const Quat was = eye.Rotation();
    eye.SetRotation(def_.playRotation);
    FitTray();
    PlaceBoosters();
    eye.SetRotation(was);
}

void GameScreenFit::FitTray() {
    Camera* camera = def_.camera.Get();
    GameObject* trayObject = def_.tray.Get();
    if (!camera || !trayObject) return;
    Transform* tray = &trayObject->transform();
    tray->SetPosition(camera->ViewportToWorldPoint(Vec3{0.5f, def_.trayScreenY, def_.trayDepth}));
    // Its near edge, and the objects standing on it, look wider than its middle: fitted by
    // what the screen shows, in two passes (perspective makes the width not quite linear
    // in the scale).
    const float allowed = kTrayWidthShare * scene().ScreenSize().x;
    float scale = 1;
    tray->SetLocalScale(Vec3{1, 1, 1});
    for (int pass = 0; pass < 2; ++pass) {
        const PixelRect r = TrayOnScreen();
        const float width = r.max.x - r.min.x;
        if (width <= allowed || width <= 0) break;
        scale *= allowed / width;
        tray->SetLocalScale(Vec3{scale, scale, scale});
    }
    if (GameManager::Exists()) {
        GameManager::I().SetTraySlotSize(kSlotFill * scale);
        // Objects already in the tray follow their slots.
        GameManager::I().OganizeHoldObjects();
    }
}

GameScreenFit::PixelRect GameScreenFit::TrayOnScreen() const {
    PixelRect r;
    const Camera* camera = def_.camera.Get();
    const GameObject* trayObject = def_.tray.Get();
    if (!camera || !trayObject) return r;
    const Transform* tray = &trayObject->transform();
    bool first = true;
    const float half = def_.trayWidth * 0.5f;
    for (float x : {-half, half}) {
        for (float y : {-0.1f, def_.trayHeadroom}) {
            for (float z : {-0.6f, 0.6f}) {
                const Vec2 p = Vec2(camera->WorldToScreenPoint(tray->TransformPoint(Vec3{x, y, z})));
                r.min = first ? p : glm::min(r.min, p);
                r.max = first ? p : glm::max(r.max, p);
                first = false;
            }
        }
    }
    return r;
}

void GameScreenFit::PlaceBoosters() {
    const Canvas* canvas = def_.canvas.Get();
    RectTransform* hint = def_.hint.Get();
    RectTransform* freeze = def_.freeze.Get();
    if (!canvas || !hint || !freeze) return;
    const Vec2 screen = scene().ScreenSize();
    const float sf = canvas->ScaleFactor();
    if (screen.x <= 0 || screen.y <= 0 || sf <= 0) return;
    const PixelRect tray = TrayOnScreen();
    const float button = hint->sizeDelta.x * sf;  // pixels, at full size
    const float gap = 0.015f * screen.y;
    const float bottom = kBoosterBottom * sf;

    float size = 1;
    Vec2 offset{kBoosterApart * sf, bottom};  // pixels from the bottom middle
    const float below = tray.min.y - gap - bottom;
    if (below >= button * kSmallestBooster) {
        size = std::min(1.0f, below / button);
        // Far enough apart that the two never touch, and on the screen.
        offset.x = std::clamp(offset.x, button * size * 0.5f + gap, screen.x * 0.5f - button * size * 0.5f - gap);
    } else {
        // Beside the tray, level with its middle; smaller when the side is narrow.
        const float side = screen.x - tray.max.x - 2 * gap;
        size = std::clamp(side / button, 0.0f, 1.0f);
        offset.x = tray.max.x + gap + button * size * 0.5f - screen.x * 0.5f;
        offset.y = std::max(gap, (tray.min.y + tray.max.y) * 0.5f - button * size * 0.5f);
    }
    const Vec2 canvasOffset = offset / sf;
    hint->anchoredPosition = Vec2{-canvasOffset.x, canvasOffset.y};
    freeze->anchoredPosition = Vec2{canvasOffset.x, canvasOffset.y};
    hint->transform().SetLocalScale(Vec3{size, size, 1});
    freeze->transform().SetLocalScale(Vec3{size, size, 1});
}

}  // namespace pl
