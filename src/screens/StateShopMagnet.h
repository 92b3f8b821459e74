#pragma once
// The "StateShopMagnet" pop-up: three Magnet boosters for 190 coins. Opened from booster selection when no Magnet is
// left; closing it goes back there.
#include "screens/StateShopBooster.h"

namespace pl {

class Scene;

class StateShopMagnet : public StateShopBooster {
public:
    static StateShopMagnet& BuildLayout(Scene& scene, int sortingOrder);

    void OnCloseClicked() override;
};

}  // namespace pl
