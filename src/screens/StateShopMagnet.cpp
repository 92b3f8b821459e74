/*
 * Gives the shared shop builder the Magnet definition and its own component type, and on closing
 * puts booster selection back up.
 */
#include "screens/StateShopMagnet.h"

#include "platform/GameObject.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

StateShopMagnet& StateShopMagnet::BuildLayout(Scene& scene, int sortingOrder) {
    // Set inside the lambda, so Build has to call it before the return dereferences the pointer.
    StateShopMagnet* shop = nullptr;
    Build(scene, sortingOrder,
          BoosterShopDef{.name = "StateShopMagnet",
                         .title = "MAGNET",
                         .icon = "icon_magnet",
                         .description = "Pulls five kinds out at the start.",
                         .price = 190,
                         .stockKey = "magnet",
                         .event = "buyMagnet"},
          [&shop](GameObject& root) -> StateShopBooster& { return *(shop = &root.AddComponent<StateShopMagnet>()); });
    return *shop;
}

void StateShopMagnet::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    // Leave first, then load: the refresh below is meant for the selection pop-up just opened.
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
    if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get())
        selection->CheckHistoryAndUpdateUI();
}

}  // namespace pl
