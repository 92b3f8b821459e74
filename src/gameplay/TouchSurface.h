#pragma once
// The game screen's touch surface: a full-screen, invisible element under the screen's
// buttons. A finger that lands on it belongs to the ball; one that lands on a button or a
// pop-up never reaches it, which is what keeps taps on the HUD from picking objects.
#include "platform/Component.h"
#include "platform/PointerHandler.h"

namespace pl {

class TouchSurface : public Component, public PointerHandler {
public:
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
};

}  // namespace pl
