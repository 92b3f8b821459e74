#include "presentation/SafeAreaPanel.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/DeviceSafeArea.h"

namespace pl {

void SafeAreaPanel::Apply() {
    if (!m_panel) m_panel = gameObject().GetComponent<RectTransform>();
    RectTransform* panel = m_panel.Get();
    if (!panel) return;
    if (!canvas) canvas = panel->gameObject().GetComponentInParent<Canvas>();
    const Canvas* c = canvas.Get();
    if (!c) return;
    // A root canvas covers the whole screen, so its size in pixels is the screen's.
    const Vec2 canvasPixels = c->CanvasToScreen(c->Size());
    const Rect safe = DeviceSafeArea::I().Get(scene());
    if (safe.width == canvasPixels.x && safe.height == canvasPixels.y) return;
    panel->anchorMin = safe.Min() / canvasPixels;
    panel->anchorMax = safe.Max() / canvasPixels;
}

}  // namespace pl
