#include "screens/StateSetting.h"

#include "presentation/ButtonSound.h"
#include "presentation/ButtonVibrate.h"
#include "screens/StateManager.h"

namespace pl {

void StateSetting::OnEnter(bool) {
    UpdateFunctionButton();
    SetGroupAlpha(1);
    GameState::OnEnter(true);
}

void StateSetting::OnExit(bool) {
    GameState::OnExit(true);
    FadeGroupOut();
}

void StateSetting::UpdateFunctionButton() {
    if (ButtonSound* s = SoundSwitch.Get()) s->UpdateStatus();
    if (ButtonVibrate* v = VibrateSwitch.Get()) v->UpdateStatus();
}

void StateSetting::OnSoundClicked() {
    if (ButtonSound* s = SoundSwitch.Get()) s->OnClicked();
    UpdateFunctionButton();
}

void StateSetting::OnVibrateClicked() {
    if (ButtonVibrate* v = VibrateSwitch.Get()) v->OnClicked();
    UpdateFunctionButton();
}

void StateSetting::OnCloseClicked() {
    StateManager::I().ExitPopUp();
}

}  // namespace pl
