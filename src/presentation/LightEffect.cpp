/*
 * Runs a repeating sparkle by resizing one image. Start records the resting position and full
 * size, then collapses the image; Update counts unscaled time and calls Sparkle when the loop time
 * has passed. Sparkle works from the recorded values, so its random offsets do not add up from one
 * firing to the next.
 */
#include "presentation/LightEffect.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/UiFactory.h"

namespace pl {

LightEffect& LightEffect::Add(GameObject& parent, const std::string& name, const SparkleDef& def) {
    Image& image = UiFactory::Picture(parent, name, UiRect::Centre(def.position, {def.size, def.size}),
                                      {.sprite = "sparkle", .color = def.color});
    LightEffect& light = image.gameObject().AddComponent<LightEffect>();
    light.randomRange = def.randomRange;
    return light;
}

void LightEffect::Start() {
    if (!_rect) _rect = gameObject().GetComponent<RectTransform>();
    if (!_canvas) _canvas = gameObject().GetComponentInParent<Canvas>();
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    Random& rng = scene().EffectRng();
    rect->transform().SetLocalScale(1.0f);
    loopTime = rng.Range(loopTime, loopTime * 1.5f);
    // Starting the counter part-way makes the first wait shorter than a full loop: with loopTime
    // 2.6 and a draw of 1.0, it is 1.6 s.
    timeCounter = rng.Range(0.0f, loopTime);
    originalPos = rect->anchoredPosition;
    originalDeltaSize = rect->sizeDelta;
    // Must follow the line that saves sizeDelta, or the full size would be recorded as zero.
    rect->sizeDelta = {0, 0};
}

void LightEffect::Update() {
    const Canvas* canvas = _canvas.Get();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    timeCounter += scene().Time().unscaledDeltaTime();
    if (timeCounter > loopTime) {
        timeCounter = 0;
        Sparkle();
    }
}

void LightEffect::Sparkle() {
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    Random& rng = scene().EffectRng();
    TweenService& tweens = scene().Tweens();
    // Tweens left from an earlier sparkle would go on changing the same size.
    tweens.Kill(rect->gameObject().Id());
    rect->anchoredPosition = originalPos + rng.InsideUnitCircle() * randomRange;
    rect->sizeDelta = {0, 0};
    UiTweens::SizeDelta(tweens, TweenDef{.duration = duration, .realTime = true}, *rect,
                        originalDeltaSize * rng.Range(minSize, maxSize));
    // The delay equals the growth time, so shrinking begins as growth ends: 0.7 s up and 0.7 s
    // down, 1.4 s in all.
    UiTweens::SizeDelta(tweens, TweenDef{.duration = duration, .delay = duration, .realTime = true}, *rect,
                        Vec2{0, 0});
}

}  // namespace pl
