#include "screens/StatePause.h"

#include "core/ActionExtension.h"
#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/ButtonSound.h"
#include "presentation/ButtonVibrate.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

void StatePause::OnEnter(bool isAnim) {
    UpdateFunctionButton();
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StatePause::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StatePause::UpdateFunctionButton() {
    if (ButtonSound* s = SoundSwitch.Get()) s->UpdateStatus();
    if (ButtonVibrate* v = VibrateSwitch.Get()) v->UpdateStatus();
}

void StatePause::OnSoundClicked() {
    if (ButtonSound* s = SoundSwitch.Get()) s->OnClicked();
    UpdateFunctionButton();
}

void StatePause::OnVibrateClicked() {
    if (ButtonVibrate* v = VibrateSwitch.Get()) v->OnClicked();
    UpdateFunctionButton();
}

void StatePause::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    GameManager::I().OnResume();
    if (pl::StateGame* game = manager.StateGame.Get()) ActionExtension::Execute(game->level.resumeCombo);
}

void StatePause::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadStateWhenFree("Home", [] { GameManager::I().OnGameToHome(); });
}

void StatePause::OnRestartClicked() {
    StateManager& manager = StateManager::I();
    if (GameData::GetCurrentLevel() <= 2) {
        if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get()) selection->OnPlayClicked();
        return;
    }
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
}

}  // namespace pl
