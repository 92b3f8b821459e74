/*
 * Gives the shared shop builder the Hint definition and its own component type, and on closing
 * resumes the level and refreshes the Hint stock.
 */
#include "screens/StateShopHint.h"

#include "core/ActionExtension.h"
#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

StateShopHint& StateShopHint::BuildLayout(Scene& scene, int sortingOrder) {
    StateShopHint* shop = nullptr;
    // The definition leaves out lot, so the default of 3 applies. The lambda records the component
    // it adds, which must happen before the return.
    Build(scene, sortingOrder,
          BoosterShopDef{.name = "StateShopHint",
                         .title = "HINT",
                         .icon = "icon_hint",
                         .description = "Finishes a match for you.",
                         .price = 90,
                         .stockKey = "hint",
                         .event = "buyHint"},
          [&shop](GameObject& root) -> StateShopBooster& { return *(shop = &root.AddComponent<StateShopHint>()); });
    return *shop;
}

void StateShopHint::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    GameManager::I().OnResume();
    // Combo and stock updates need a game screen.
    if (pl::StateGame* game = manager.StateGame.Get()) {
        ActionExtension::Execute(game->level.resumeCombo);
        game->OnHintChange();
    }
}

}  // namespace pl
