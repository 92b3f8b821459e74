#pragma once
// Press effect for a button: while held, the button's face (`graphic`) sinks by `yOffset`
// onto its shadow, with the click sound and a light haptic tick; a press on a button that is
// not interactable only gives the refusal sound. Sits on the same object as the Button.
//
// The face is found lazily (at Start or at the first press, whichever comes first), so the
// layout may set `graphic` after adding the component.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/PointerHandler.h"
#include "platform/Ref.h"

namespace pl {

class Button;
class RectTransform;

class GButton : public Component, public PointerHandler {
public:
    Ref<RectTransform> graphic;
    bool canVibrate = true;
    bool canPlaySoundActive = true;
    bool canPlaySoundInActive = true;
    bool isShadowLike = true;
    // UI units the face sinks while pressed.
    float yOffset = 22;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    Vec2 OriginPos() const { return originPos_; }

protected:
    void Start() override;

private:
    void EnsureInit();
    bool Interactable() const;

    Ref<Button> _button;
    Vec2 originPos_{0, 0};
    bool initialised_ = false;
};

}  // namespace pl
