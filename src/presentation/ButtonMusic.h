#pragma once
// A music switch. The game has no music, only effects, so it shows a state and stores
// nothing.
#include "presentation/ToggleButton.h"

namespace pl {

class ButtonMusic : public ToggleButton {};

}  // namespace pl
