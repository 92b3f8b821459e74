#include "screens/StateNewPack.h"

#include "presentation/AudioSystem.h"
#include "screens/StateClear.h"
#include "screens/StateManager.h"

namespace pl {

void StateNewPack::OnEnter(bool isAnim) {
    AudioSystem::I().playEffect("Achievement 2", 1);
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateNewPack::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateNewPack::OnOkClicked() {
    StateClear::SetShouldShowNewPackPart(false);
    StateManager::I().ExitPopUp();
    StateManager::I().LoadPopup("Clear");
}

}  // namespace pl
