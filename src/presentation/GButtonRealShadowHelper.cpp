/*
 * Switches a separate shadow graphic off on press and on at release, both through one check of the
 * button's state.
 */
#include "presentation/GButtonRealShadowHelper.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"

namespace pl {

void GButtonRealShadowHelper::SetShadow(bool on) {
    if (!_button) _button = gameObject().GetComponent<Button>();
    const Button* b = _button.Get();
    // While the button is not interactable, neither event touches the shadow.
    if (!b || !b->IsInteractable()) return;
    if (Graphic* s = shadow.Get()) s->SetEnabled(on);
}

void GButtonRealShadowHelper::OnPointerDown(const PointerEventData&) {
    SetShadow(false);
}

void GButtonRealShadowHelper::OnPointerUp(const PointerEventData&) {
    SetShadow(true);
}

}  // namespace pl
