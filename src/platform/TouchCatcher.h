#pragma once
// An invisible touch target: takes touches over its rect and draws nothing. Stretched over a
// canvas that sits above everything else, it is the input shield; switching raycastTarget
// on and off switches the shield.
#include "platform/Graphic.h"

namespace pl {

class TouchCatcher : public Graphic {
public:
    bool Draws() const override { return false; }
};

}  // namespace pl
