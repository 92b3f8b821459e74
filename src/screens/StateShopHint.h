#pragma once
// The "StateShopHint" pop-up: three Hint boosters for 90 coins. Opened from the game screen when no Hint is left;
// closing it goes back to the level.
#include "screens/StateShopBooster.h"

namespace pl {

class Scene;

class StateShopHint : public StateShopBooster {
public:
    static StateShopHint& BuildLayout(Scene& scene, int sortingOrder);

    void OnCloseClicked() override;
};

}  // namespace pl
