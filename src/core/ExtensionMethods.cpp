/*
 * Moves panels and fades graphics by handing tweens to the scene's tween service, which runs them
 * after the call has returned. A slide is a pair of tweens, one per anchor corner, given the same
 * duration, delay and easing so the panel keeps its size on the way. Show, Hide and HideNoAnim
 * first kill what is running on the object and set the anchors themselves; MoveAlitte and GoBack
 * start from wherever the anchors are. The helpers that hide by scale or fade deactivate the
 * object only when their tween completes.
 */
#include "core/ExtensionMethods.h"

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"

namespace pl {

namespace {

// Show and Hide call this once per corner, because only one of the two definitions may carry the
// callback; on both it would run twice.
TweenDef Slide(float duration, float delay, Ease ease, const ExtensionMethods::Curve& curve) {
    return TweenDef{.duration = duration, .delay = delay, .ease = ease, .curve = curve, .realTime = true};
}

// Kills by object id, so both corner tweens of an earlier slide stop together and no tween handles
// need to be kept.
void StopTweens(RectTransform& rect) {
    rect.scene().Tweens().Kill(rect.gameObject().Id());
}

}  // namespace

Vec2 ExtensionMethods::DirectionOffset(eDirection direction) {
    switch (direction) {
        case eDirection::Left:
            return {-1, 0};
        case eDirection::Right:
            return {1, 0};
        case eDirection::Top:
            return {0, 1};
        case eDirection::Bottom:
            return {0, -1};
    }
    // Reached only by a value outside the four enumerators, such as a cast integer; the panel then
    // gets no shift at all.
    return {0, 0};
}

void ExtensionMethods::Show(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, TweenCallback callback,
                            Curve curve, Ease ease, float duration, float delay) {
    rect.gameObject().SetActive(true);
    // A panel last hidden by HideByScale is still at scale 0 and would slide in unseen.
    rect.transform().SetLocalScale(1.0f);
    StopTweens(rect);
    const Vec2 off = DirectionOffset(direction);
    // With Left and anchors (0, 0) to (1, 1), the panel starts at (-1, 0) to (0, 1) and slides
    // right by one parent width.
    rect.SetAnchors(posMin + off, posMax + off);
    TweenService& tweens = rect.scene().Tweens();
    UiTweens::AnchorMin(tweens, Slide(duration, delay, ease, curve), rect, posMin);
    TweenDef last = Slide(duration, delay, ease, curve);
    last.onComplete = std::move(callback);
    UiTweens::AnchorMax(tweens, std::move(last), rect, posMax);
}

void ExtensionMethods::Hide(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, TweenCallback callback,
                            Ease ease, Curve curve, float delay, float duration) {
    StopTweens(rect);
    // An interrupted slide may have left the anchors part way, so the exit is made to start from
    // the given place.
    rect.SetAnchors(posMin, posMax);
    const Vec2 off = DirectionOffset(direction);
    TweenService& tweens = rect.scene().Tweens();
    TweenDef first = Slide(duration, delay, ease, curve);
    first.onComplete = std::move(callback);
    UiTweens::AnchorMin(tweens, std::move(first), rect, posMin + off);
    UiTweens::AnchorMax(tweens, Slide(duration, delay, ease, curve), rect, posMax + off);
}

void ExtensionMethods::HideNoAnim(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax) {
    // Must come before the anchors are set: a slide still running would write its own values over
    // the parked position.
    StopTweens(rect);
    const Vec2 off = DirectionOffset(direction);
    rect.SetAnchors(posMin + off, posMax + off);
}

void ExtensionMethods::MoveAlitte(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, float duration,
                                  Ease ease, float off, Curve curve) {
    // The target is counted from posMin/posMax and not from the current anchors, so repeated calls
    // don't add up. Top with off 0.05 takes a posMin of (0.1, 0.1) to (0.1, 0.15).
    const Vec2 shift = DirectionOffset(direction) * off;
    TweenService& tweens = rect.scene().Tweens();
    UiTweens::AnchorMin(tweens, Slide(duration, 0, ease, curve), rect, posMin + shift);
    UiTweens::AnchorMax(tweens, Slide(duration, 0, ease, curve), rect, posMax + shift);
}

void ExtensionMethods::GoBack(RectTransform& rect, Vec2 posMin, Vec2 posMax, float duration, Ease ease) {
    TweenService& tweens = rect.scene().Tweens();
    UiTweens::AnchorMin(tweens, Slide(duration, 0, ease, nullptr), rect, posMin);
    UiTweens::AnchorMax(tweens, Slide(duration, 0, ease, nullptr), rect, posMax);
}

// Grows from the current scale, which is 0 after a completed HideByScale; a panel already at scale
// 1 shows no visible change.
void ExtensionMethods::ShowByScale(RectTransform& rect, float delay) {
    rect.gameObject().SetActive(true);
    rect.scene().Tweens().Scale(TweenDef{.duration = kScaleDuration, .delay = delay, .realTime = true},
                                rect.transform(), 1.0f);
}

void ExtensionMethods::HideByScale(RectTransform& rect, float delay) {
    // The callback runs after this function has returned, so it holds a Ref and looks the object
    // up again in case it is gone by then.
    Ref<GameObject> object(rect.gameObject());
    rect.scene().Tweens().Scale(TweenDef{.duration = kScaleDuration,
                                         .delay = delay,
                                         .realTime = true,
                                         .onComplete =
                                             [object] {
                                                 if (GameObject* o = object.Get()) o->SetActive(false);
                                             }},
                                rect.transform(), 0.0f);
}

void ExtensionMethods::ShowByFade(Graphic& graphic, float delay) {
    graphic.gameObject().SetActive(true);
    // Set now and not left to the tween, so the graphic stays invisible through the delay as well.
    graphic.SetAlpha(0);
    UiTweens::Fade(graphic.scene().Tweens(), TweenDef{.duration = kFadeDuration, .delay = delay, .realTime = true},
                   graphic, 1);
}

void ExtensionMethods::HideByFade(Graphic& graphic, float delay) {
    graphic.SetAlpha(1);
    Ref<GameObject> object(graphic.gameObject());
    UiTweens::Fade(graphic.scene().Tweens(),
                   TweenDef{.duration = kFadeDuration,
                            .delay = delay,
                            .realTime = true,
                            .onComplete =
                                [object] {
                                    if (GameObject* o = object.Get()) o->SetActive(false);
                                }},
                   graphic, 0);
}

void ExtensionMethods::SetAlpha(Graphic& graphic, float alpha) {
    graphic.SetAlpha(alpha);
}

void ExtensionMethods::SetColorWithOutAlpha(Graphic& graphic, const Color& color) {
    graphic.SetColorKeepAlpha(color);
}

}  // namespace pl
