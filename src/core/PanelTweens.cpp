/*
 * Turns single properties of UI components into tweens: each function gives the tween service a
 * getter, a setter and an end value, and returns the id of the tween it started. The definition
 * passes through Targeting first, which ties the tween to the component's object. The getters and
 * setters hold plain pointers, so the component has to stay alive for as long as its tween can
 * run.
 */
#include "core/PanelTweens.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

namespace pl {

namespace {

// Overwrites any target the caller has set. With the object's id as target, a kill by that id
// reaches these tweens whichever component they change. The definition is taken by value, so the
// caller's own copy stays as it was unless it is moved in.
TweenDef Targeting(TweenDef def, const Component& c) {
    def.target = c.gameObject().Id();
    return def;
}

}  // namespace

TweenId PanelTweens::AnchoredPosition(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->anchoredPosition; },
        [r](const Vec2& v) { r->anchoredPosition = v; }, end);
}

TweenId PanelTweens::AnchorMin(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->anchorMin; }, [r](const Vec2& v) { r->anchorMin = v; }, end);
}

TweenId PanelTweens::AnchorMax(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->anchorMax; }, [r](const Vec2& v) { r->anchorMax = v; }, end);
}

TweenId PanelTweens::SizeDelta(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->sizeDelta; }, [r](const Vec2& v) { r->sizeDelta = v; }, end);
}

// Reads and writes only the y of sizeDelta, so it can run beside Width on the same panel.
// SizeDelta writes both parts and would overwrite either of them.
TweenId PanelTweens::Height(TweenService& tweens, TweenDef def, RectTransform& rect, float end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->sizeDelta.y; }, [r](const float& v) { r->sizeDelta.y = v; },
        end);
}

TweenId PanelTweens::Width(TweenService& tweens, TweenDef def, RectTransform& rect, float end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->sizeDelta.x; }, [r](const float& v) { r->sizeDelta.x = v; },
        end);
}

// Goes through Position() and SetPosition(), unlike AnchoredPosition, which writes the
// anchoredPosition field directly.
TweenId PanelTweens::Position(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        Targeting(std::move(def), rect), [r] { return r->Position(); }, [r](const Vec2& v) { r->SetPosition(v); }, end);
}

// Follows a path in the plane: the service works on Vec3 points, while a panel's position has only
// x and y. The path is taken by value, so the changes made to it here don't reach the caller's
// copy.
TweenId PanelTweens::PositionPath(TweenService& tweens, TweenDef def, RectTransform& rect, PathDef path) {
    RectTransform* r = &rect;
    // The getter below also reports z as 0. A depth left in the points would bend the curve and
    // add to its length, though the setter drops it.
    for (Vec3& p : path.points) p.z = 0;
    // The setter passes on a position only, so the panel keeps its rotation along the path.
    path.orientToPath = false;
    return tweens.Path(
        Targeting(std::move(def), rect),
        [r] {
            const Vec2 p = r->Position();
            return Vec3{p.x, p.y, 0};
        },
        [r](const Vec3& p) {
            r->SetPosition({p.x, p.y});
        },
        std::move(path));
}

TweenId PanelTweens::FillAmount(TweenService& tweens, TweenDef def, Image& image, float end) {
    Image* i = &image;
    return tweens.To(
        Targeting(std::move(def), image), [i] { return i->fillAmount; }, [i](const float& v) { i->fillAmount = v; },
        end);
}

// Hands over the whole colour but only an end alpha, unlike the CanvasGroup overload, which tweens
// a lone alpha number.
TweenId PanelTweens::Fade(TweenService& tweens, TweenDef def, Graphic& graphic, float endAlpha) {
    Graphic* g = &graphic;
    return tweens.Fade(
        Targeting(std::move(def), graphic), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, endAlpha);
}

TweenId PanelTweens::Fade(TweenService& tweens, TweenDef def, CanvasGroup& group, float endAlpha) {
    CanvasGroup* g = &group;
    return tweens.To(
        Targeting(std::move(def), group), [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, endAlpha);
}

// The end string is taken by value and moved on, so the caller's text need not outlive the call.
TweenId PanelTweens::Text(TweenService& tweens, TweenDef def, UiText& label, std::string end) {
    UiText* l = &label;
    return tweens.Text(
        Targeting(std::move(def), label), [l] { return l->text; }, [l](const std::string& t) { l->text = t; },
        std::move(end));
}

}  // namespace pl
