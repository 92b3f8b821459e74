/*
 * Answers placement queries by building a fresh UiFrame for the object on each call, so field
 * changes show at once. SetPosition works the other way, from a canvas point back to
 * anchoredPosition.
 */
#include "platform/RectTransform.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/UiFrame.h"

namespace pl {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

UiFrame RectTransform::Frame() const { return UiFrame::Of(gameObject()); }

Vec2 RectTransform::RectSize() const { return Frame().RectSize(); }

Rect RectTransform::LocalRect() const {
    const UiFrame f = Frame();
    return {f.RectMin().x, f.RectMin().y, f.RectSize().x, f.RectSize().y};
}

Vec2 RectTransform::Position() const { return Frame().PivotInCanvas(); }

Vec2 RectTransform::Center() const { return Frame().CenterInCanvas(); }

void RectTransform::SetPosition(Vec2 canvasPoint) {
    const Transform* parent = transform().Parent();
    // Without a parent there is no rect to anchor in, so anchoredPosition stays as it was.
    if (parent == nullptr) return;
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) return;  // covers the screen
    const UiFrame parentFrame = UiFrame::Of(parent->gameObject());
    // Both terms are in the parent's local space: a target at x 70 with the anchor reference at 50
    // stores 20.
    anchoredPosition = parentFrame.CanvasToLocal(canvasPoint) - parentFrame.AnchorReference(*this);
}

Rect RectTransform::ScreenRect() const { return Frame().ScreenBounds(); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return Frame().ContainsScreenPoint(screen); }

}  // namespace pl
