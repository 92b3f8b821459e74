#include "screens/StateHome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Canvas.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/CoinFlight.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateOpenChest.h"
#include "services/AnonymousAuth.h"
#include "services/AppEnvironment.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/RemoteConfigMgr.h"
#include "services/TrackingManager.h"

namespace pl {

// ---- enter and exit -------------------------------------------------------------------

void StateHome::Update() {
    RectTransform* header = Header.Get();
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!header || !canvas) return;
    // The title is placed for a portrait screen. On a short one (a landscape window) its
    // top would meet the screen's edge, so the header comes down, but never onto the
    // chest cards below the subtitle.
    constexpr float kTitleTop = 570, kMargin = 40, kMostLowered = 80;
    const float half = canvas->Size().y * 0.5f;
    header->anchoredPosition.y = -std::clamp(kTitleTop + kMargin - half, 0.0f, kMostLowered);
}

void StateHome::OnEnter(bool isAnim) {
    TweenService& tweens = scene().Tweens();
    GameManager& game = GameManager::I();
    // A level left mid-tutorial must leave neither its hand over the home screen nor its
    // texts, whose pending steps would still type and play their sound over it.
    game.StopAnimHand();
    if (StateGame* screen = StateManager::I().StateGame.Get()) screen->HideTutorial();
    if (Camera* camera = game.CameraMain.Get()) {
        tweens.RotateLocalEuler(TweenDef{.duration = 0.1f}, camera->transform(), Vec3{0, 0, 0});
    }
    BackgroundOnHome();
    ApplyRemoteLevelCorrection();

    // The press that brought the player here may still be down: give it time to lift.
    if (Button* play = ButtonPlay.Get()) {
        play->interactable = false;
        tweens.DelayedCall(DelayedCallDef{.seconds = kPlayButtonLock, .realTime = true, .target = play->gameObject().Id()},
                           [play] { play->interactable = true; });
    }
    game.SetIsStarted(false);
    if (GameObject* holder = BlockHolder.Get()) holder->SetActive(false);

    if (CanvasGroup* group = _canvasGroup.Get()) {
        tweens.Kill(group->gameObject().Id());
        group->alpha = 1;
    }
    UpdateLevelText();
    if (Image* setting = ImageSetting.Get()) {
        tweens.Kill(setting->gameObject().Id());
        setting->SetAlpha(0);
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *setting, 1);
    }

    if (RectTransform* panel = moveablePanel.Get()) {
        if (isAnim) {
            tweens.Kill(panel->gameObject().Id());
            panel->transform().SetLocalScale(Vec3{0.9f, 0.9f, 0.9f});
            tweens.Scale(TweenDef{.duration = durationIn}, panel->transform(), 1.0f);
        } else {
            panel->SetAnchors(_anchorMin, _anchorMax);
        }
    }
    UpdateCoinQuanlity();
    UpdateProgressChest();
}

void StateHome::OnExit(bool /*isAnim*/) {
    TweenService& tweens = scene().Tweens();
    if (GameObject* holder = BlockHolder.Get()) holder->SetActive(true);
    if (Image* setting = ImageSetting.Get()) {
        tweens.Kill(setting->gameObject().Id());
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *setting, 0);
    }
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(tweens, TweenDef{.duration = durationOut}, *group, 0);
    }
}

void StateHome::OnKeyBack() {
    AppEnvironment::I().MoveTaskToBack();
    TrackingManager::I().TrackEvent("user_exit_game");
}

// ---- play ------------------------------------------------------------------------------

void StateHome::OnPlayClicked() {
    StateManager& manager = StateManager::I();
    if (manager.IsBusy()) return;
    if (!GameData::HasSaveGame() && GameData::GetCurrentLevel() >= StateBoosterSelection::kFirstChoiceLevel) {
        // Booster selection comes first from the fourth level on; its Play starts the level.
        StateBoosterSelection::SetIsFromHome(true);
        manager.LoadPopup("StateBoosterSelect");
        return;
    }
    if (Button* play = ButtonPlay.Get()) play->interactable = false;
    manager.EnableShield();
    GameManager& game = GameManager::I();
    if (pl::ClockController* clock = game.ClockController.Get()) clock->_Reset();
    // The level starts once the game screen's switch is under way, so the ball fills while
    // the home screen fades rather than behind a frozen frame.
    // Not tied to this screen's object: the screen's own fades are killed on entry, and the
    // level must start even if something re-enters home meanwhile.
    scene().Tweens().DelayedCall(kPlayDelay, [] { GameManager::I().OnPlayClicked(); }, /*realTime=*/true);
    manager.LoadState("Game");
}

// ---- the other buttons -------------------------------------------------------------------

void StateHome::OnShopClicked() { StateManager::I().LoadPopup("Shop"); }

void StateHome::OnSettingClicked() { StateManager::I().LoadPopup("Setting"); }

void StateHome::OnLeaderboardClicked() { LeaderboardServiceMgr::I().ShowLeaderboardsUI(); }

// The chest is emptied when its pop-up opens, not at the claim: the reward drawn there is
// the pop-up's alone, and a chest left open by closing the app is not paid twice.
void StateHome::OnLevelChestClicked() {
    StateOpenChest::SetIsStarChest(false);
    StateManager::I().LoadPopup("OpenChest");
    TrackingManager::I().TrackChestClaim(false, GameData::OnClaimLevelChest());
    UpdateProgressChest();
}

void StateHome::OnStarChestClicked() {
    StateOpenChest::SetIsStarChest(true);
    StateManager::I().LoadPopup("OpenChest");
    TrackingManager::I().TrackChestClaim(true, GameData::ResetStarChestProgress());
    UpdateProgressChest();
}

// ---- counters and chests -------------------------------------------------------------------

void StateHome::UpdateLevelText() {
    if (UiText* label = TextLevel.Get()) label->text = "LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1);
}

void StateHome::UpdateCoinQuanlity() {
    if (UiText* label = CoinQuanlity.Get()) label->text = std::to_string(GameData::GetGem());
}

// ---- the coin flight ------------------------------------------------------------------------

void StateHome::DoAnimIncreaseGem(int volume) {
    GameData::IncreaseGem(volume);
    CoinFlight* flight = coinFlight.Get();
    if (!flight) {
        UpdateCoinQuanlity();
        return;
    }
    flight->Play(CoinFlightDef{.panel = moveablePanel,
                               .coin = Coin,
                               .label = CoinQuanlity,
                               .coinTemplate = coinPrefab,
                               .volume = volume,
                               .shieldOn = [] { StateManager::I().EnableShield(); },
                               .shieldOff = [] { StateManager::I().DisableShield(); }});
}

// ---- remote level correction ---------------------------------------------------------------

bool StateHome::ApplyRemoteLevelCorrection() {
    const std::string& custom = RemoteConfigMgr::I().customData;
    if (custom.empty()) return false;
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t comma = custom.find(',', from);
        fields.push_back(custom.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (fields.size() != 3) return false;
    const std::string& account = fields[0];
    const std::string& flag = fields[2];
    if (GameData::IsRemoteCorrectionApplied(flag)) return false;
    // Without an account nobody is meant: an empty first field must not match a player
    // whose sign-in has not succeeded (yet).
    const std::string& user = AnonymousAuth::userID();
    if (user.empty() || account != user) return false;
    // A whole number that is a level index: digits only, within the profile's range.
    const std::string& text = fields[1];
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        scene().GetLog().Warning("Remote level correction ignored: \"" + text + "\" is not a level");
        return false;
    }
    const int32_t level = int32_t(std::stol(text));
    // The marker and the correction are saved together: a marker kept without the level
    // would never let the correction be made.
    bool marked = false;
    GameData::Together([&] {
        if (!(marked = GameData::MarkRemoteCorrectionApplied(flag))) return;
        GameData::SaveGame("");
        GameData::ForceUpdateLevel(level);
        GameData::ResetLevelChestProgress();
    });
    if (!marked) return false;
    scene().GetLog().Info("Remote level correction applied: level " + text + " (" + flag + ")");
    return true;
}

void StateHome::UpdateProgressChest() {
    const int64_t level = GameData::GetCurrentLevel();
    const int64_t goal = 5 * int64_t(GameData::GetLevelChestRewardNext());
    const int32_t stars = GameData::GetStarChestProgress();

    if (UiText* label = TextLevelChestProgress.Get()) {
        label->text = std::to_string(level + 1) + "/" + std::to_string(goal);
    }
    // Fills over the last five levels before the goal.
    if (Image* fill = ImageProgressLevel.Get()) {
        fill->fillAmount = std::clamp(float(level - goal + 6) / 5.0f, 0.0f, 1.0f);
    }
    if (UiText* label = TextStarChestProgress.Get()) {
        label->text = std::to_string(stars) + "/" + std::to_string(GameData::kStarChestGoal);
    }
    if (Image* fill = ImageProgressStar.Get()) {
        fill->fillAmount = std::clamp(float(stars) / float(GameData::kStarChestGoal), 0.0f, 1.0f);
    }
    ShowChest(stars == GameData::kStarChestGoal, SequenceStarChest, StarChestImage.Get(), ButtonStarChest.Get(),
              StarChestCompletePart.Get(), StarChestInconpletePart.Get());
    ShowChest(level + 1 >= goal, SequenceLevelChest, LevelChestImage.Get(), ButtonLevelChest.Get(),
              LevelChestCompletePart.Get(), LevelChestIncompletePart.Get());
}

void StateHome::ShowChest(bool full, TweenId& sequence, RectTransform* picture, Button* button,
                          GameObject* complete, GameObject* incomplete) {
    TweenService& tweens = scene().Tweens();
    tweens.Kill(sequence);
    sequence = {};
    if (picture) {
        picture->transform().SetLocalScale(Vec3{1, 1, 1});
        if (full) {
            Transform& t = picture->transform();
            sequence = tweens.CreateSequence(SequenceDef{.loops = -1, .target = picture->gameObject().Id()})
                           .Append(tweens.Scale(TweenDef{.duration = 0.5f}, t, 1.07f))
                           .Append(tweens.Scale(TweenDef{.duration = 0.5f}, t, 1.0f));
        }
    }
    if (button) button->interactable = full;
    if (complete) complete->SetActive(full);
    if (incomplete) incomplete->SetActive(!full);
}

// ---- backdrop ------------------------------------------------------------------------------

void StateHome::BackgroundOnHome() {
    TweenService& tweens = scene().Tweens();
    if (RectTransform* bg = Background.Get()) {
        UiTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.1f}, *bg, Vec2{0, 0});
    }
    if (Image* blur = BackgroundBlur.Get()) UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *blur, 0);
    if (Image* normal = BackgroundNormal.Get()) UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *normal, 1);
}

void StateHome::BackgroundOnPlay() {
    TweenService& tweens = scene().Tweens();
    if (RectTransform* bg = Background.Get()) {
        UiTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.3f}, *bg, Vec2{bg->anchoredPosition.x, kBackgroundRaise});
    }
    if (Image* blur = BackgroundBlur.Get()) UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *blur, 1);
    if (Image* normal = BackgroundNormal.Get()) UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *normal, 0);
}

void StateHome::ShowTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(true);
}

void StateHome::HideTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(false);
}

}  // namespace pl
