#include "screens/StateNewPackProgress.h"

#include "screens/StateManager.h"

namespace pl {

void StateNewPackProgress::OnEnter(bool isAnim) {
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateNewPackProgress::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateNewPackProgress::OnOkClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadPopup("Clear");
}

}  // namespace pl
