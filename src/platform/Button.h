#pragma once
// A pressable UI element. It needs a raycast target at or below its object (normally an
// Image on the same object) for touches to reach it.
//
// Events: onPointerDown and onPointerUp fire for every press, also while the button is not
// interactable, so that press effects can answer a refused press; onClick fires only when
// the finger lifts over the button while it is interactable (its own flag and every
// CanvasGroup above it).
//
// Visual state: the target graphic (by default the first Graphic on the button's own object,
// taken when the button wakes) is tinted with normalColor, pressedColor while held, or
// disabledColor while not interactable. The tint is applied when the UI draw list is built.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/PointerHandler.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"

namespace pl {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    enum class VisualState { Normal, Pressed, Disabled };

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;

    UiEvent onClick;
    UiEvent onPointerDown;
    UiEvent onPointerUp;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    VisualState State() const;
    Color StateColor() const;
    // Writes the state colour into the target graphic's tint. The draw list builder calls it
    // each frame; call it yourself only to see the tint without drawing.
    void ApplyTint();
    // The same when the caller already knows whether the groups above allow interaction.
    VisualState StateWithGroups(bool groupsInteractable) const;
    void ApplyTintWithGroups(bool groupsInteractable);

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace pl
