#pragma once
// Click sound and a light haptic tick on any pressable element, given when the finger goes
// down (not when it lifts), so the feedback is immediate.
#include "platform/Component.h"
#include "platform/PointerHandler.h"

namespace pl {

class ButtonTapSound : public Component, public PointerHandler {
public:
    bool playSoundByDefault = true;
    bool vibrateByDefault = true;

    void OnPointerDown(const PointerEventData& event) override;
};

}  // namespace pl
