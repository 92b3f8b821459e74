#pragma once
// Root of a UI tree. A canvas covers the whole screen and lays its children out in canvas
// units of a 1080x1920 portrait reference resolution, scaled to the real screen.
//
// Scale factor: the geometric mean of the width and height ratios (matchWidthOrHeight 0.5,
// matched in log space), i.e. sqrt((w / 1080) * (h / 1920)). On a 9:16 screen that is exactly
// w / 1080. On a taller phone (9:19.5) the canvas gets a little narrower and taller than the
// reference instead of clipping the sides (match by height) or squashing the top and bottom
// (match by width); 0 matches width only, 1 height only. A canvas that must show a panel
// whole on any shape (a pop-up) shrinks to fit instead: the smaller of the two ratios, so
// its reference rect always fits inside the screen (on a 9:16 screen the same factor).
//
// The component's enabled flag shows and hides the whole tree: a disabled canvas draws
// nothing and receives no touches (screens switch their canvas on and off this way).
// Canvases draw and take touches by sortingOrder, higher on top; equal orders go by scene
// order, later on top. A canvas below another canvas is part of its parent's drawing order
// (its sortingOrder is not used); its enabled flag still hides its subtree.
#include "platform/Component.h"
#include "platform/MathTypes.h"

namespace pl {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    // Takes min(w / 1080, h / 1920) instead of the matched mean.
    bool shrinkToFit = false;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The screen in canvas units.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }

    // True when no object above this one carries a canvas.
    bool IsRootCanvas() const;
    // The outermost canvas at or above this one.
    const Canvas& RootCanvas() const;
    // The root canvas that `object` belongs to, or null when it is under none.
    static const Canvas* RootCanvasOf(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pl
