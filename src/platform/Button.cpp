#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"

namespace pl {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Button::OnDisable() {
    // A button switched off while held must not come back pressed.
    pressed_ = false;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Button::VisualState Button::State() const {
    if (!IsInteractable()) return VisualState::Disabled;
    return pressed_ ? VisualState::Pressed : VisualState::Normal;
}

Color Button::StateColor() const {
    switch (State()) {
        case VisualState::Normal: return normalColor;
        case VisualState::Pressed: return pressedColor;
        case VisualState::Disabled: return disabledColor;
    }
    return normalColor;
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->SetTint(StateColor());
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace pl
