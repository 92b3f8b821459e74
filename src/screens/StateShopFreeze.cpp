/*
 * Gives the shared shop builder the Freeze definition and its own component type, and on closing
 * resumes the level and refreshes the Freeze stock.
 */
#include "screens/StateShopFreeze.h"

#include "core/ActionExtension.h"
#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

StateShopFreeze& StateShopFreeze::BuildLayout(Scene& scene, int sortingOrder) {
    // Filled by the lambda when Build calls it, which keeps the derived type for the return; it
    // must be set before the dereference.
    StateShopFreeze* shop = nullptr;
    Build(scene, sortingOrder,
          BoosterShopDef{.name = "StateShopFreeze",
                         .title = "FREEZE",
                         .icon = "icon_freeze",
                         .description = "Stops the clock for 10 seconds.",
                         .price = 90,
                         .stockKey = "freeze",
                         .event = "buyFreeze"},
          [&shop](GameObject& root) -> StateShopBooster& { return *(shop = &root.AddComponent<StateShopFreeze>()); });
    return *shop;
}

void StateShopFreeze::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    GameManager::I().OnResume();
    // Without a game screen, the exit and resume still happen.
    if (pl::StateGame* game = manager.StateGame.Get()) {
        ActionExtension::Execute(game->level.resumeCombo);
        game->OnFreezeChange();
    }
}

}  // namespace pl
