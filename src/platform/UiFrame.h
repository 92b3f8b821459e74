#pragma once
// Where a UI element sits: the 2D affine map from the element's own space (origin at its
// pivot) to canvas space, plus its rect in its own space. Frames are computed top-down from
// the root canvas; the UI system walks the tree once and derives each child's frame from its
// parent's, while single queries (RectTransform::ScreenRect) walk up to the canvas first.
//
// Spaces:
//   screen  pixels, origin at the bottom-left of the screen (as Input reports the finger);
//   canvas  canvas units, origin at the bottom-left; screen = canvas * canvas scale factor;
//   local   the element's own units, origin at its pivot, before its scale and rotation.
//
// Layout rule for a child of a rect with lower-left `min` and size `size` (all local to the
// parent): its anchor box runs from min + size * anchorMin to min + size * anchorMax; its rect
// size is the anchor box size plus sizeDelta; its pivot sits at the point of the anchor box
// given by `pivot`, moved by anchoredPosition. Then the object's local z-rotation and x/y
// scale turn and scale it about the pivot. The Transform's local position is not used under a
// canvas: UI is placed by its anchors alone. An object without a RectTransform stretches over
// its parent's rect (anchors 0..1, no size delta, pivot in the middle).
#include <glm/mat3x3.hpp>

#include "platform/MathTypes.h"
#include "platform/Rect.h"

namespace pl {

class Canvas;
class GameObject;
class RectTransform;

class UiFrame {
public:
    // The frame of a root canvas: the whole screen, at the canvas's scale factor.
    static UiFrame ForRootCanvas(const Canvas& canvas);
    // The frame of any object, computed up from its root canvas. An object outside any canvas
    // is laid out as if in a canvas of scale 1 covering the screen.
    static UiFrame Of(const GameObject& object);

    // The frame of `child`, whose parent this frame belongs to.
    UiFrame Child(const GameObject& child) const;
    // The same with the child's RectTransform already at hand (null: it has none).
    UiFrame Child(const GameObject& child, const RectTransform* rect) const;

    // The point of the parent's local space that `child`'s anchors and pivot refer to, before
    // its anchoredPosition; used to place an element at a given point.
    Vec2 AnchorReference(const RectTransform& child) const;

    Vec2 LocalToCanvas(Vec2 local) const;
    Vec2 CanvasToLocal(Vec2 canvas) const;
    Vec2 LocalToScreen(Vec2 local) const { return LocalToCanvas(local) * scale_; }

    // Pivot and rect centre in canvas units.
    Vec2 PivotInCanvas() const { return LocalToCanvas({0, 0}); }
    Vec2 CenterInCanvas() const { return LocalToCanvas(rectMin_ + rectSize_ * 0.5f); }
    // Smallest axis-aligned screen rect holding the (possibly turned) element.
    Rect ScreenBounds() const;
    // The element's rect in screen pixels as if it were not turned: centre and size are exact
    // (size includes every scale above), and `RotationDegrees` turns it about its centre.
    Rect ScreenRectUnrotated() const;
    float RotationDegrees() const;
    // Exact test in the element's own space, so scale and rotation are respected. A rect of
    // no area, or one scaled to nothing, contains no point.
    bool ContainsScreenPoint(Vec2 screen) const;

    Vec2 RectMin() const { return rectMin_; }
    Vec2 RectSize() const { return rectSize_; }
    // Screen pixels per canvas unit of the root canvas.
    float CanvasScale() const { return scale_; }
    // Length of one local unit in screen pixels along the local y axis (font sizes follow it).
    float PixelsPerLocalUnitY() const;

private:
    glm::mat3 toCanvas_{1.0f};
    Vec2 rectMin_{0, 0};
    Vec2 rectSize_{0, 0};
    float scale_ = 1;
};

}  // namespace pl
