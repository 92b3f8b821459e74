/*
 * Gives the shared shop builder the Extra Time definition and its own component type, and on
 * closing puts booster selection back up.
 */
#include "screens/StateShopTime.h"

#include "platform/GameObject.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

StateShopTime& StateShopTime::BuildLayout(Scene& scene, int sortingOrder) {
    StateShopTime* shop = nullptr;
    // With lot left at its default of 3, the 290 coins pay for three boosters. The lambda also
    // stores the new component for the return.
    Build(scene, sortingOrder,
          BoosterShopDef{.name = "StateShopTime",
                         .title = "EXTRA TIME",
                         .icon = "icon_extra_time",
                         .description = "Starts the level with 60 more seconds.",
                         .price = 290,
                         .stockKey = "timeBooster",
                         .event = "buyExtraTime"},
          [&shop](GameObject& root) -> StateShopBooster& { return *(shop = &root.AddComponent<StateShopTime>()); });
    return *shop;
}

void StateShopTime::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
    // Refreshed after loading, so newly bought stock can show.
    if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get())
        selection->CheckHistoryAndUpdateUI();
}

}  // namespace pl
