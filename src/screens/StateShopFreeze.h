#pragma once
// The "StateShopFreeze" pop-up: three Freeze boosters for 90 coins. Opened from the game screen when no Freeze is left;
// closing it goes back to the level.
#include "screens/StateShopBooster.h"

namespace pl {

class Scene;

class StateShopFreeze : public StateShopBooster {
public:
    static StateShopFreeze& BuildLayout(Scene& scene, int sortingOrder);

    void OnCloseClicked() override;
};

}  // namespace pl
