#include "screens/StateFail.h"

#include "gameplay/GameManager.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

void StateFail::OnEnter(bool isAnim) {
    AudioSystem::I().playEffect("Lose Orchestral", 0.7f);
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateFail::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateFail::OnRestartClicked() {
    StateManager& manager = StateManager::I();
    // A loss does not advance "level", so this is the level just lost.
    if (GameData::GetCurrentLevel() <= 2) {
        if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get()) selection->OnPlayClicked();
        return;
    }
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
}

void StateFail::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadStateWhenFree("Home", [] { GameManager::I().OnGameToHome(); });
}

}  // namespace pl
