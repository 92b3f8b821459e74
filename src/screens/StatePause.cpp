#include "screens/StatePause.h"

#include "core/ActionExtension.h"
#include "gameplay/GameManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"
#include "services/RatingCotroller.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/LeaderboardServiceMgr.h"

namespace pl {

void StatePause::OnEnter(bool isAnim) {
    UpdateFunctionButton();
    if (CanvasGroup* group = _canvasGroup.Get()) {
        scene().Tweens().Kill(group->gameObject().Id());
        group->alpha = 1;
    }
    GameState::OnEnter(isAnim);
}

void StatePause::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

void StatePause::OnKeyBack() { OnHomeClicked(); }

void StatePause::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    GameManager::I().OnResume();
    // The pause button stopped the combo bar's drain; left stopped, a combo would never run out.
    if (StateGame* game = manager.StateGame.Get()) ActionExtension::Execute(game->level.resumeCombo);
}

void StatePause::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    // Next frame, once the pop-up's close has begun; real time, so a paused clock cannot
    // keep the player on a closed pop-up.
    scene().Tweens().DelayedCall(0, [] {
        StateManager::I().LoadState("Home");
        GameManager::I().OnGameToHome();
    }, /*realTime=*/true);
}

void StatePause::OnRestartClicked() {
    StateBoosterSelection::PlayFromPopup();
}

void StatePause::OnSoundClicked() {
    GameData::SetIsSound(!GameData::GetIsSound());
    UpdateFunctionButton();
}

void StatePause::OnVibrateClicked() {
    // Haptics just switched on answer with one tick, so the player feels what they chose.
    const bool on = !GameData::GetIsVibrate();
    GameData::SetIsViBrate(on);
    if (on) VibrateManager::I().Haptic(HapticType::LightImpact);
    UpdateFunctionButton();
}

void StatePause::OnRatingClicked() { RatingCotroller::Rate(); }

void StatePause::OnLeaderboardClicked() { LeaderboardServiceMgr::I().ShowLeaderboardsUI(); }

// The on and off pictures of each switch are drawn at one size, so the switch keeps its
// rect when the picture changes.
void StatePause::UpdateFunctionButton() {
    if (Image* sound = Sound.Get()) sound->sprite = GameData::GetIsSound() ? SoundOn : SoundOff;
    if (Image* vibrate = Vibrate.Get()) vibrate->sprite = GameData::GetIsVibrate() ? VibrateOn : VibrateOff;
}

}  // namespace pl
