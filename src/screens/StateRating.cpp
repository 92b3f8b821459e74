#include "screens/StateRating.h"

#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

void StateRating::OnEnter(bool isAnim) {
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateRating::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateRating::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    if (GameData::GetCurrentLevel() <= 2) {
        if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get()) selection->OnPlayClicked();
        return;
    }
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
}

}  // namespace pl
