#pragma once
// The "StateShopTime" pop-up: three Extra Time boosters for 290 coins. Opened from booster selection when no Extra Time
// is left; closing it goes back there.
#include "screens/StateShopBooster.h"

namespace pl {

class Scene;

class StateShopTime : public StateShopBooster {
public:
    static StateShopTime& BuildLayout(Scene& scene, int sortingOrder);

    void OnCloseClicked() override;
};

}  // namespace pl
