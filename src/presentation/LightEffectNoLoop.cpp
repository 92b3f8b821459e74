/*
 * Plays a single grow and shrink for each DoAnim call, then switches the image's object off. Awake
 * records the resting position and size, and every play starts from those, so replays neither
 * drift nor change the base size.
 */
#include "presentation/LightEffectNoLoop.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"

namespace pl {

void LightEffectNoLoop::Awake() {
    if (!_rect) _rect = gameObject().GetComponent<RectTransform>();
    if (const RectTransform* rect = _rect.Get()) {
        originalPos = rect->anchoredPosition;
        originalDeltaSize = rect->sizeDelta;
    }
}

void LightEffectNoLoop::DoAnim() {
    // Shown first: a sparkle hidden since it was made wakes (and takes its resting place and
    // size) only now.
    gameObject().SetActive(true);
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    // The image may sit on a different object from this component, and it is that object the
    // previous play switched off.
    rect->gameObject().SetActive(true);
    Random& rng = scene().EffectRng();
    TweenService& tweens = scene().Tweens();
    // A replay during a running play must drop the old tweens before adding its own.
    tweens.Kill(rect->gameObject().Id());
    rect->transform().SetLocalScale(1.0f);
    loopTime = rng.Range(loopTime, loopTime * 1.5f);
    timeCounter = rng.Range(0.0f, loopTime);
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = originalPos + rng.InsideUnitCircle() * randomRange;
    // One draw sets both the growth time and the shrink delay, so the two meet: 0.5 with a
    // duration of 0.7 grows for 0.35 s, then shrinks until 1.05 s.
    const float v = rng.Value();
    UiTweens::SizeDelta(tweens, TweenDef{.duration = v * duration, .realTime = true}, *rect,
                        originalDeltaSize * rng.Range(minSize, maxSize));
    // The callback holds a Ref and looks the object up again, since it may be destroyed before the
    // tween ends.
    Ref<GameObject> object(rect->gameObject());
    UiTweens::SizeDelta(tweens,
                        TweenDef{.duration = duration,
                                 .delay = v * duration,
                                 .realTime = true,
                                 .onComplete =
                                     [object] {
                                         if (GameObject* o = object.Get()) o->SetActive(false);
                                     }},
                        *rect, Vec2{0, 0});
}

}  // namespace pl
