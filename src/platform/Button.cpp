/*
 * Turns pointer events into a pressed flag and callbacks, and derives the tint from that flag, the
 * button's own switch and the groups above it. Only the press is remembered; the visual state is
 * worked out anew on each query, so a change in a group needs no notification.
 */
#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"

namespace pl {

void Button::Awake() {
    // A graphic assigned before waking is kept.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Button::OnDisable() {
    // A button switched off while held must not come back pressed.
    pressed_ = false;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Button::VisualState Button::StateWithGroups(bool groupsInteractable) const {
    // Disabled wins over pressed, so a button switched off by its flag while held shows the
    // disabled colour at once.
    if (!interactable || !groupsInteractable) return VisualState::Disabled;
    return pressed_ ? VisualState::Pressed : VisualState::Normal;
}

Button::VisualState Button::State() const { return StateWithGroups(CanvasGroup::InteractableAt(gameObject())); }

namespace {
Color ColorOf(const Button& b, Button::VisualState state) {
    switch (state) {
        case Button::VisualState::Normal: return b.normalColor;
        case Button::VisualState::Pressed: return b.pressedColor;
        case Button::VisualState::Disabled: return b.disabledColor;
    }
    return b.normalColor;
}
}  // namespace

Color Button::StateColor() const { return ColorOf(*this, State()); }

void Button::ApplyTint() { ApplyTintWithGroups(CanvasGroup::InteractableAt(gameObject())); }

void Button::ApplyTintWithGroups(bool groupsInteractable) {
    if (Graphic* g = targetGraphic.Get()) g->SetTint(ColorOf(*this, StateWithGroups(groupsInteractable)));
}

void Button::OnPointerDown(const PointerEventData&) {
    // A refused press leaves the flag false. It is set before the event so that listeners already
    // see the new state.
    pressed_ = IsInteractable();
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again here because the button may have become non-interactable since the press.
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace pl
