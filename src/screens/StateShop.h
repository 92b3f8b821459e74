#pragma once
// The "Shop" pop-up (coins).
#include "screens/GameState.h"

namespace pl {

class StateShop : public GameState {};

}  // namespace pl
