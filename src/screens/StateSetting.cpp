#include "screens/StateSetting.h"

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "profile/GameData.h"
#include "services/RatingCotroller.h"
#include "screens/StateManager.h"
#include "services/AnonymousAuth.h"
#include "services/AppEnvironment.h"
#include "services/LeaderboardServiceMgr.h"

namespace pl {

// Settings always animate, whoever opens them.
void StateSetting::OnEnter(bool /*isAnim*/) {
    UpdateFunctionButton();
    if (CanvasGroup* group = _canvasGroup.Get()) {
        scene().Tweens().Kill(group->gameObject().Id());
        group->alpha = 1;
    }
    GameState::OnEnter(true);
}

void StateSetting::OnExit(bool /*isAnim*/) {
    GameState::OnExit(true);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

void StateSetting::OnCloseClicked() {
    StateManager::I().ExitPopUp();
}

void StateSetting::OnSoundClicked() {
    GameData::SetIsSound(!GameData::GetIsSound());
    UpdateFunctionButton();
}

void StateSetting::OnVibrateClicked() {
    GameData::SetIsViBrate(!GameData::GetIsVibrate());
    UpdateFunctionButton();
}

void StateSetting::OnMailUsClicked() { SendEmail(); }

void StateSetting::OnRatingClicked() { RatingCotroller::Rate(); }

void StateSetting::OnLeaderboardClicked() { LeaderboardServiceMgr::I().ShowLeaderboardsUI(); }

// The on and off pictures of each switch are drawn at one size, so the switch keeps its
// rect when the picture changes.
void StateSetting::UpdateFunctionButton() {
    if (Image* sound = Sound.Get()) sound->sprite = GameData::GetIsSound() ? SoundOn : SoundOff;
    if (Image* vibrate = Vibrate.Get()) vibrate->sprite = GameData::GetIsVibrate() ? VibrateOn : VibrateOff;
}

void StateSetting::SendEmail() { AppEnvironment::I().OpenUrl(FeedbackMailUrl()); }

std::string StateSetting::FeedbackMailUrl() {
    const AppEnvironmentDef& env = AppEnvironment::I().Def();
    // Five empty lines leave the player room to write above the details.
    const std::string body = "\n\n\n\n\nApp name: " + env.appName + "\nVersion: " + env.appVersion +
                             "\nLanguage: " + env.systemLanguage + "\nModel: " + env.deviceModel +
                             "\nSystem version: " + env.systemVersion + "\nUser ID: " + AnonymousAuth::userID() +
                             "\nAds Status: Disable\nCurrent Level: " +
                             std::to_string(int64_t(GameData::GetCurrentLevel()) + 1);
    return "mailto:" + env.supportEmail + "?subject=" + AppEnvironment::EscapeQueryValue(kMailSubject) +
           "&body=" + AppEnvironment::EscapeQueryValue(body);
}

}  // namespace pl
