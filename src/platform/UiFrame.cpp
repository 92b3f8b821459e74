/*
 * Lays out UI elements by chaining 2D affine maps from the root canvas down. A query for one
 * object recurses up its parents until it meets a root canvas or runs out of parents, then builds
 * each child's frame on the way back. Element scale and rotation accumulate in the matrix, while
 * the canvas scale factor travels separately and is applied only when converting to or from screen
 * pixels.
 */
#include "platform/UiFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace pl {

namespace {

// The turn about the screen normal of a local rotation. UI only turns in its plane, so of a
// full 3D rotation only where it takes the x axis counts.
float PlanarAngle(const Quat& q) {
    const Vec3 x = q * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

glm::mat3 Affine(Vec2 translation, float angle, float sx, float sy) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Column-major: columns are the images of the x and y axes, then the translation.
    return glm::mat3(c * sx, s * sx, 0, -s * sy, c * sy, 0, translation.x, translation.y, 1);
}

}  // namespace

UiFrame UiFrame::ForRootCanvas(const Canvas& canvas) {
    UiFrame f;
    f.rectMin_ = {0, 0};
    f.rectSize_ = canvas.Size();
    f.scale_ = canvas.ScaleFactor();
    return f;
}

UiFrame UiFrame::Of(const GameObject& object) {
    // Only a root canvas ends the climb; a nested one is laid out like any other child.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return ForRootCanvas(*canvas);
    }
    const Transform* parent = object.transform().Parent();
    if (parent == nullptr) {
        UiFrame screen;
        screen.rectSize_ = object.GetScene().ScreenSize();
        return screen.Child(object);
    }
    return Of(parent->gameObject()).Child(object);
}

Vec2 UiFrame::AnchorReference(const RectTransform& child) const {
    const Vec2 lo = rectMin_ + rectSize_ * child.anchorMin;
    const Vec2 hi = rectMin_ + rectSize_ * child.anchorMax;
    // Must match the pivot position in Child without anchoredPosition, or elements placed through
    // it would land elsewhere.
    return lo + (hi - lo) * child.pivot;
}

UiFrame UiFrame::Child(const GameObject& child) const { return Child(child, child.GetComponent<RectTransform>()); }

UiFrame UiFrame::Child(const GameObject& child, const RectTransform* rt) const {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchored{0, 0}, sizeDelta{0, 0};
    if (rt) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchored = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    const Vec2 lo = rectMin_ + rectSize_ * anchorMin;
    const Vec2 hi = rectMin_ + rectSize_ * anchorMax;
    // With anchors 0 to 1 in a parent 200 wide, a sizeDelta of -20 gives 180. A large negative
    // delta can make the size negative.
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotPos = lo + (hi - lo) * pivot + anchored;
    const Transform& t = child.transform();
    const Vec3 s = t.LocalScale();

    UiFrame f;
    // The parent's map stands on the left, so a point is scaled, turned and moved to the pivot
    // before any ancestor acts on it.
    f.toCanvas_ = toCanvas_ * Affine(pivotPos, PlanarAngle(t.LocalRotation()), s.x, s.y);
    // Puts the pivot at the local origin: width 180 with pivot 0.5 spans -90 to 90.
    f.rectMin_ = -pivot * size;
    f.rectSize_ = size;
    f.scale_ = scale_;
    return f;
}

Vec2 UiFrame::LocalToCanvas(Vec2 local) const {
    const glm::vec3 p = toCanvas_ * glm::vec3(local, 1);
    return {p.x, p.y};
}

Vec2 UiFrame::CanvasToLocal(Vec2 canvas) const {
    const glm::vec3 p = glm::inverse(toCanvas_) * glm::vec3(canvas, 1);
    return {p.x, p.y};
}

Rect UiFrame::ScreenBounds() const {
    const Vec2 corners[4] = {rectMin_, rectMin_ + Vec2{rectSize_.x, 0}, rectMin_ + rectSize_,
                             rectMin_ + Vec2{0, rectSize_.y}};
    Vec2 lo = LocalToScreen(corners[0]), hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 p = LocalToScreen(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::FromMinMax(lo, hi);
}

Rect UiFrame::ScreenRectUnrotated() const {
    const Vec2 centre = LocalToScreen(rectMin_ + rectSize_ * 0.5f);
    // A column's length is the accumulated scale along that axis, whatever the rotation; mirroring
    // drops out.
    const float w = glm::length(Vec2(toCanvas_[0])) * scale_ * std::abs(rectSize_.x);
    const float h = glm::length(Vec2(toCanvas_[1])) * scale_ * std::abs(rectSize_.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

float UiFrame::RotationDegrees() const { return std::atan2(toCanvas_[0].y, toCanvas_[0].x) * kRadToDeg; }

float UiFrame::PixelsPerLocalUnitY() const { return glm::length(Vec2(toCanvas_[1])) * scale_; }

bool UiFrame::ContainsScreenPoint(Vec2 screen) const {
    if (rectSize_.x <= 0 || rectSize_.y <= 0 || scale_ <= 0) return false;
    const float det = glm::determinant(toCanvas_);
    // A zero scale on either axis leaves no inverse for CanvasToLocal. Mirrored elements have a
    // negative determinant, hence the absolute value.
    if (std::abs(det) < 1e-12f) return false;
    const Vec2 p = CanvasToLocal(screen / scale_);
    const Vec2 lo = rectMin_, hi = rectMin_ + rectSize_;
    // Edges count as inside, so touching rects both contain a point on their shared edge.
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

}  // namespace pl
