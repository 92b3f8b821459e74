#pragma once
// A sparkle on a UI image that fires again and again: every `loopTime` seconds of real
// time (drawn between loopTime and 1.5 x loopTime, with a random first wait, so that the
// sparkles of one screen never fire together) the image pops up at a random spot near its
// resting place and shrinks away. It only counts while its canvas is shown, and it keeps
// going while the game is paused.
#include <string>

#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class Canvas;
class GameObject;
class RectTransform;

// One repeating sparkle of a screen layout: where it rests on its parent and how big it
// grows at most, in UI units.
struct SparkleDef {
    Vec2 position{0, 0};
    float size = 90;
    Color color = Color::White();
    float randomRange = 50;
};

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

    // A sparkle picture under `parent` that touches let through, with its LightEffect.
    static LightEffect& Add(GameObject& parent, const std::string& name, const SparkleDef& def);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pl
