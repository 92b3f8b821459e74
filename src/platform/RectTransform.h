#pragma once
// Placement of a UI element inside its parent's rect (the layout rule is in UiFrame.h).
// Sits on the same scene object as the element; that object's Transform still supplies the
// local scale and the z-rotation, both about the pivot. Units are canvas units.
//
// Defaults give a 100x100 element centred in its parent. Anchors, pivot and positions are
// plain fields so that tweens and layouts can write them directly; every query reads them
// afresh, so there is nothing to invalidate.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Rect.h"

namespace pl {

class UiFrame;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Stretches over the whole parent: anchors 0..1, no size delta, no offset.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Size of the rect in canvas units, before the object's scale.
    Vec2 RectSize() const;
    // The rect in the element's own space (origin at the pivot), before scale and rotation.
    Rect LocalRect() const;
    // Pivot and rect centre in canvas units (origin bottom-left of the canvas).
    Vec2 Position() const;
    Vec2 Center() const;
    // Moves anchoredPosition so that the pivot lands on `canvasPoint`.
    void SetPosition(Vec2 canvasPoint);
    // Screen pixels, origin bottom-left: the smallest axis-aligned rect holding the element.
    Rect ScreenRect() const;
    // Exact hit test in screen pixels that respects scale and rotation all the way up.
    bool ContainsScreenPoint(Vec2 screen) const;

    UiFrame Frame() const;
};

}  // namespace pl
