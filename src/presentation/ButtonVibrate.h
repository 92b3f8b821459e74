#pragma once
// The haptics switch. Switching haptics on gives one light pulse at once, so the player
// feels what they chose.
#include "presentation/ToggleButton.h"

namespace pl {

class ButtonVibrate : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;
    void OnClicked() override;
    void UpdateStatus() override;
};

}  // namespace pl
