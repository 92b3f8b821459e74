#pragma once
// A sparkle on a UI image that plays once when asked (the Extra Time booster landing on the
// clock) and hides itself in between. Its resting place and full size are taken when the
// component wakes, so add it once the image is laid out.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class RectTransform;

class LightEffectNoLoop : public Component {
public:
    // The sparkle image; the RectTransform on this object when left empty.
    Ref<RectTransform> _rect;
    float randomRange = 50;
    float minSize = 0.5f;
    float maxSize = 1;
    float duration = 0.7f;
    float loopTime = 2;
    float timeCounter = 0;
    Vec2 originalPos{0, 0};
    Vec2 originalDeltaSize{0, 0};

    // Shows the image, grows it over a random share of `duration` and shrinks it away over
    // `duration`, then hides it. Real time.
    void DoAnim();

protected:
    void Awake() override;
};

}  // namespace pl
