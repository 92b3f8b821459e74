#pragma once
// The sound switch. Switching sound off leaves effects already playing alone; it only keeps
// new ones from starting.
#include "presentation/ToggleButton.h"

namespace pl {

class ButtonSound : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;
    void OnClicked() override;
    void UpdateStatus() override;
};

}  // namespace pl
