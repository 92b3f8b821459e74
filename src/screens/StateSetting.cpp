/*
 * Runs the settings pop-up: the switches, the links out of the app and the editing of the
 * leaderboard player's name. The switches keep no state of their own; a tap flips the value in
 * GameData and the pictures are then redrawn from it. Name edits collect in a draft that reaches
 * the leaderboard service only on OK, after which the row is read back from the service. Entering
 * redraws everything from those stores and closes the editor, so nothing on show is left over from
 * the last visit.
 */
#include "screens/StateSetting.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/UiText.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"
#include "services/RatingCotroller.h"
#include "screens/StateManager.h"
#include "services/AnonymousAuth.h"
#include "services/AppEnvironment.h"
#include "services/LeaderboardService.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/LocalLeaderboardService.h"

namespace pl {

// Settings always animate, whoever opens them.
void StateSetting::OnEnter(bool /*isAnim*/) {
    // The pause pop-up flips the same two settings, so the pictures are read afresh on each entry.
    UpdateFunctionButton();
    UpdatePlayerName();
    // The pop-up may have been left with the editor open; it starts on the plain panel again.
    if (GameObject* editor = NameEditor.Get()) editor->SetActive(false);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        // A fade started by OnExit may still be running. It has to go before alpha is set, or it
        // would carry on towards 0 and fade out the reopened pop-up.
        scene().Tweens().Kill(group->gameObject().Id());
        group->alpha = 1;
    }
    GameState::OnEnter(true);
}

void StateSetting::OnExit(bool /*isAnim*/) {
    GameState::OnExit(true);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        // The group is left at alpha 0 once this ends; OnEnter is what brings it back to 1.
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
    // Haptics just switched on answer with one tick, so the player feels what they chose.
    const bool on = !GameData::GetIsVibrate();
    // Stored before the tick and the redraw, as UpdateFunctionButton picks the picture from the
    // stored value.
    GameData::SetIsViBrate(on);
    if (on) VibrateManager::I().Haptic(HapticType::LightImpact);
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

// ---- the leaderboard player's name ------------------------------------------------------

void StateSetting::UpdatePlayerName() {
    const std::string name = LeaderboardServiceMgr::I().Service().LocalPlayerName();
    // A games service that names its players itself leaves no name to change here.
    if (GameObject* row = PlayerRow.Get()) row->SetActive(!name.empty());
    if (UiText* label = PlayerName.Get()) label->text = name;
}

void StateSetting::OnEditNameClicked() {
    // Each edit starts from the name in use, so whatever an earlier cancelled edit left in the
    // draft is dropped.
    draft_ = LeaderboardServiceMgr::I().Service().LocalPlayerName();
    // The key handler checks the length only when it adds a letter, so a longer name from the
    // service has to be cut here.
    if (draft_.size() > LocalLeaderboardService::kMaxNameLength) draft_.resize(LocalLeaderboardService::kMaxNameLength);
    ShowDraft();
    if (GameObject* editor = NameEditor.Get()) editor->SetActive(true);
}

void StateSetting::OnNameKeyClicked(char key) {
    // At the length limit the key is ignored and the draft stays as it was.
    if (draft_.size() < LocalLeaderboardService::kMaxNameLength) draft_.push_back(key);
    ShowDraft();
}

void StateSetting::OnNameSpaceClicked() {
    // Refuses a space at the start or straight after another: A, SPACE, SPACE, B gives "A B". An
    // accepted space goes through the letter handler, so it counts towards the length limit too.
    if (!draft_.empty() && draft_.back() != ' ') OnNameKeyClicked(' ');
}

void StateSetting::OnNameDeleteClicked() {
    // pop_back on an empty string is undefined, so DEL on an empty draft must stop here.
    if (!draft_.empty()) draft_.pop_back();
    ShowDraft();
}

void StateSetting::OnNameOkClicked() {
    // On a refusal the draft stays as typed, ready to be corrected.
    if (!LeaderboardServiceMgr::I().Service().SetLocalPlayerName(draft_)) return;
    if (GameObject* editor = NameEditor.Get()) editor->SetActive(false);
    UpdatePlayerName();
}

void StateSetting::OnNameCancelClicked() {
    if (GameObject* editor = NameEditor.Get()) editor->SetActive(false);
}

void StateSetting::OnKeyBack() {
    GameObject* editor = NameEditor.Get();
    if (editor && editor->ActiveSelf()) OnNameCancelClicked();
}

void StateSetting::ShowDraft() {
    // The bar marks where the next letter goes.
    if (UiText* label = NameDraft.Get()) label->text = draft_ + "_";
}

void StateSetting::SendEmail() { AppEnvironment::I().OpenUrl(FeedbackMailUrl()); }

// Builds a plain text body first and escapes it as a whole at the end. The level is shown counting
// from 1, so a stored 0 is mailed as 1; it is widened to 64 bits before the addition so that a
// large 32-bit value cannot overflow.
std::string StateSetting::FeedbackMailUrl() {
    const AppEnvironmentDef& env = AppEnvironment::I().Def();
    // Five empty lines leave the player room to write above the details.
    const std::string body = "\n\n\n\n\nApp name: " + env.appName + "\nVersion: " + env.appVersion +
                             "\nLanguage: " + env.systemLanguage + "\nModel: " + env.deviceModel +
                             "\nSystem version: " + env.systemVersion + "\nUser ID: " + AnonymousAuth::userID() +
                             "\nAds Status: Disable\nCurrent Level: " +
                             std::to_string(int64_t(GameData::GetCurrentLevel()) + 1);
    // Subject and body are escaped separately: a raw space, line break or & inside either would
    // break the link or end the field early, while the ? and & that join the fields must stay as
    // they are.
    return "mailto:" + env.supportEmail + "?subject=" + AppEnvironment::EscapeQueryValue(kMailSubject) +
           "&body=" + AppEnvironment::EscapeQueryValue(body);
}

}  // namespace pl
