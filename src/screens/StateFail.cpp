#include "screens/StateFail.h"

#include "gameplay/GameManager.h"
#include "platform/Assert.h"
#include "platform/CanvasGroup.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

void StateFail::OnEnter(bool isAnim) {
    AudioSystem::I().playEffect("Lose Orchestral", 0.7f);
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
    GameState::OnEnter(isAnim);
}

void StateFail::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

void StateFail::OnRestartClicked() {
    // The level just lost: a loss does not move "level" on.
    StateBoosterSelection::PlayFromPopup();
}

void StateFail::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    // Real time, so home opens on the next frames even if the game's time scale is 0.
    scene().Tweens().DelayedCall(
        DelayedCallDef{.seconds = 0, .realTime = true, .target = gameObject().Id()}, [] {
            StateManager::I().LoadState("Home");
            GameManager::I().OnGameToHome();
        });
}

}  // namespace pl
