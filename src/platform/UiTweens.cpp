/*
 * Turns each UI property into a getter and a setter for the tween service. Each helper takes the
 * definition by value, has OnElement point it at the element's object, and passes it on with two
 * lambdas that capture a raw pointer to the element. Nothing is kept here: the returned id and the
 * target object are the only handles on a running tween.
 */
#include "platform/UiTweens.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

namespace pl {

namespace {

// The setters below hold raw pointers into the element; the service calls them only while
// the target object is alive, which is why the target is always the element's own object.
TweenDef OnElement(TweenDef def, const Component& element) {
    def.target = element.gameObject().Id();
    return def;
}

// The member pointer picks which Vec2 of the RectTransform is driven, so anchors, anchored
// position and size share one implementation. The field is read and written directly, both axes at
// once.
TweenId Vec2Field(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 RectTransform::*field, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        OnElement(std::move(def), rect), [r, field] { return r->*field; }, [r, field](const Vec2& v) { r->*field = v; },
        end);
}

}  // namespace

TweenId UiTweens::AnchoredPosition(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    return Vec2Field(tweens, std::move(def), rect, &RectTransform::anchoredPosition, end);
}

TweenId UiTweens::AnchorMin(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    return Vec2Field(tweens, std::move(def), rect, &RectTransform::anchorMin, end);
}

TweenId UiTweens::AnchorMax(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    return Vec2Field(tweens, std::move(def), rect, &RectTransform::anchorMax, end);
}

TweenId UiTweens::SizeDelta(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    return Vec2Field(tweens, std::move(def), rect, &RectTransform::sizeDelta, end);
}

// Writes only y, so it can run beside a Width tween on the same rect. A SizeDelta tween writes
// both axes and would compete with it.
TweenId UiTweens::Height(TweenService& tweens, TweenDef def, RectTransform& rect, float end) {
    RectTransform* r = &rect;
    return tweens.To(
        OnElement(std::move(def), rect), [r] { return r->sizeDelta.y; }, [r](const float& v) { r->sizeDelta.y = v; },
        end);
}

TweenId UiTweens::Width(TweenService& tweens, TweenDef def, RectTransform& rect, float end) {
    RectTransform* r = &rect;
    return tweens.To(
        OnElement(std::move(def), rect), [r] { return r->sizeDelta.x; }, [r](const float& v) { r->sizeDelta.x = v; },
        end);
}

// Goes through Position and SetPosition instead of a field, so the end value is a canvas position
// and not an offset from the anchors.
TweenId UiTweens::Position(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end) {
    RectTransform* r = &rect;
    return tweens.To(
        OnElement(std::move(def), rect), [r] { return r->Position(); }, [r](const Vec2& p) { r->SetPosition(p); }, end);
}

TweenId UiTweens::PositionPath(TweenService& tweens, TweenDef def, RectTransform& rect, PathDef path) {
    // The service's paths are three-dimensional. With z zeroed in the points and in the getter,
    // the whole path stays in the canvas plane; the setter then drops z. The path is a by-value
    // copy, so the caller's points are untouched.
    for (Vec3& p : path.points) p.z = 0;
    path.orientToPath = false;
    RectTransform* r = &rect;
    return tweens.Path(
        OnElement(std::move(def), rect), [r] { return Vec3(r->Position(), 0); },
        [r](const Vec3& p) {
            r->SetPosition({p.x, p.y});
        },
        std::move(path));
}

// Stores the value as the tween delivers it; BuildDrawList limits it to 0..1 when drawing.
TweenId UiTweens::FillAmount(TweenService& tweens, TweenDef def, Image& image, float end) {
    Image* i = &image;
    return tweens.To(
        OnElement(std::move(def), image), [i] { return i->fillAmount; }, [i](const float& v) { i->fillAmount = v; },
        end);
}

// Drives all four channels, alpha included, so it competes with a Fade on the same graphic.
TweenId UiTweens::ColorTo(TweenService& tweens, TweenDef def, Graphic& graphic, Color end) {
    Graphic* g = &graphic;
    return tweens.To(
        OnElement(std::move(def), graphic), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, end);
}

TweenId UiTweens::Fade(TweenService& tweens, TweenDef def, Graphic& graphic, float endAlpha) {
    Graphic* g = &graphic;
    // Uses the service's own Fade, which gets the whole colour through the getter and setter but
    // only an alpha as its end value.
    return tweens.Fade(
        OnElement(std::move(def), graphic), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, endAlpha);
}

// Changes the group's alpha, which the draw walk multiplies into everything below it; the
// graphics' own colours stay as they are.
TweenId UiTweens::Fade(TweenService& tweens, TweenDef def, CanvasGroup& group, float endAlpha) {
    CanvasGroup* cg = &group;
    return tweens.To(
        OnElement(std::move(def), group), [cg] { return cg->alpha; }, [cg](const float& a) { cg->alpha = a; },
        endAlpha);
}

TweenId UiTweens::Text(TweenService& tweens, TweenDef def, UiText& label, std::string end) {
    UiText* l = &label;
    // The getter returns a copy of the string, so the setter can replace the label's text without
    // disturbing what was read.
    return tweens.Text(
        OnElement(std::move(def), label), [l] { return l->text; }, [l](const std::string& t) { l->text = t; },
        std::move(end));
}

}  // namespace pl
