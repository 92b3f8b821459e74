#pragma once
// Moves a few top-bar elements down when the screen starts: by 100 UI units on a device
// with a notch (the safe area is shorter than the screen), by 20 otherwise, so the bar never
// hugs the very edge of the glass.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class RectTransform;

class UIShifter : public Component {
public:
    static constexpr float kNotchShift = 100;
    static constexpr float kPlainShift = 20;

    std::vector<Ref<RectTransform>> uiNeedShift;

protected:
    void Start() override;
};

}  // namespace pl
