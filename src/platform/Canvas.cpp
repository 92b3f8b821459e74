/*
 * Finds the scale between canvas units and screen pixels, locates the outermost canvas of a tree,
 * and keeps the canvas registered with the scene's UI while it is enabled. The scale is recomputed
 * on each call, so a resized window takes effect without any update step.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"

namespace pl {

float Canvas::ScaleFactor() const {
    PL_ASSERT(referenceResolution.x > 0 && referenceResolution.y > 0 &&
              "Canvas::referenceResolution must be positive; set it to the layout's design size.");
    const Vec2 screen = scene().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return 1;  // a minimised window: keep layouts finite
    if (shrinkToFit) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel. Ratios of 2 and 0.5 give 1 and -1, which
    // meet at 0 for a factor of 1; a plain average would give 1.25.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Vec2 Canvas::Size() const { return scene().ScreenSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        // Overwritten on the way up, so the last one found is the outermost. Disabled canvases
        // count too.
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

const Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::OnEnable() { scene().Ui().AddCanvas(*this); }
void Canvas::OnDisable() { scene().Ui().RemoveCanvas(*this); }

}  // namespace pl
