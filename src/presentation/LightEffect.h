#pragma once
// A sparkle on a UI image that fires again and again: every `loopTime` seconds of real
// time (drawn between loopTime and 1.5 x loopTime, with a random first wait, so that the
// sparkles of one screen never fire together) the image pops up at a random spot near its
// resting place and shrinks away. It only counts while its canvas is shown, and it keeps
// going while the game is paused.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class Canvas;
class RectTransform;

class LightEffect : public Component {
public:
    // Found above the image at start when left empty.
    Ref<Canvas> _canvas;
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

    // One sparkle now.
    void Sparkle();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pl
