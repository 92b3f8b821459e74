#pragma once
// For buttons whose drop shadow is a separate image: the shadow goes away while the button
// is held, so the button seems pressed into the surface. Sits on the Button's object.
#include "platform/Component.h"
#include "platform/PointerHandler.h"
#include "platform/Ref.h"

namespace pl {

class Button;
class Graphic;

class GButtonRealShadowHelper : public Component, public PointerHandler {
public:
    Ref<Graphic> shadow;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

private:
    void SetShadow(bool on);

    Ref<Button> _button;
};

}  // namespace pl
