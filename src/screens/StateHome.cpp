#include "screens/StateHome.h"

#include "core/ExtensionMethods.h"
#include "core/PanelTweens.h"
#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/TrackingManager.h"

namespace pl {

namespace {

constexpr float kBackgroundSeconds = 0.3f;
constexpr float kChestPulseScale = 1.07f;

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A full chest pulses until it is opened; an empty one stands still and cannot be pressed.
void ShowChest(TweenService& tweens, TweenId& pulse, RectTransform* picture, Button* button, GameObject* complete,
               GameObject* incomplete, bool full) {
    tweens.Kill(pulse);
    pulse = {};
    if (picture) picture->transform().SetLocalScale(1.0f);
    if (button) button->interactable = full;
    if (complete) complete->SetActive(full);
    if (incomplete) incomplete->SetActive(!full);
    if (!full || !picture) return;
    Sequence seq = tweens.CreateSequence(SequenceDef{.loops = -1, .target = picture->gameObject().Id()});
    seq.Append(tweens.Scale(TweenDef{.duration = 0.5f}, picture->transform(), kChestPulseScale));
    seq.Append(tweens.Scale(TweenDef{.duration = 0.5f}, picture->transform(), 1.0f));
    pulse = seq;
}

}  // namespace

std::string StateHome::LevelChestLabel(int level, int reward) {
    return std::to_string(level + 1) + "/" + std::to_string(5 * reward);
}

float StateHome::LevelChestFill(int level, int reward) {
    return float(level - 5 * reward + 6) / 5.0f;
}

void StateHome::OnEnter(bool isAnim) {
    if (StateGame* game = StateManager::I().StateGame.Get()) game->HideTutorial();
    GameManager& gm = GameManager::I();
    if (Camera* camera = gm.CameraMain.Get()) {
        scene().Tweens().RotateEuler(TweenDef{.duration = 0.1f}, camera->transform(), Vec3{0, 0, 0});
    }
    BackgroundOnHome();

    if (Button* play = ButtonPlay.Get()) {
        play->interactable = false;
        Ref<Button> ref(play);
        scene().Tweens().DelayedCall(
            DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = play->gameObject().Id()}, [ref] {
                if (Button* b = ref.Get()) b->interactable = true;
            });
    }
    gm.SetIsStarted(false);
    SetShown(BlockHolder, false);

    SetGroupAlpha(1);
    if (UiText* label = TextLevel.Get()) label->text = "LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1);
    if (Image* setting = ImageSetting.Get()) {
        scene().Tweens().Kill(setting->gameObject().Id());
        setting->SetAlpha(0);
        PanelTweens::Fade(scene().Tweens(), TweenDef{.duration = 0.3f}, *setting, 1);
    }
    if (RectTransform* panel = moveablePanel.Get()) {
        if (isAnim) {
            scene().Tweens().Kill(panel->gameObject().Id());
            panel->transform().SetLocalScale(0.9f);
            scene().Tweens().Scale(TweenDef{.duration = durationIn}, panel->transform(), 1.0f);
        } else {
            panel->SetAnchors(_anchorMin, _anchorMax);
        }
    }
    UpdateCoinQuanlity();
    UpdateProgressChest();
}

void StateHome::OnExit(bool) {
    SetShown(BlockHolder, true);
    if (Image* setting = ImageSetting.Get()) {
        scene().Tweens().Kill(setting->gameObject().Id());
        PanelTweens::Fade(scene().Tweens(), TweenDef{.duration = 0.3f}, *setting, 0);
    }
    FadeGroupOut();
}

void StateHome::OnKeyBack() {
    // Leaving for the background is the platform's business; on a desktop the game stays.
    TrackingManager::I().TrackEvent("user_exit_game");
}

void StateHome::OnPlayClicked() {
    StateManager& manager = StateManager::I();
    if (manager.IsBusy()) return;
    if (!GameData::HasSaveGame() && GameData::GetCurrentLevel() >= 3) {
        StateBoosterSelection::SetIsFromHome(true);
        manager.LoadPopup("StateBoosterSelect");
        return;
    }
    if (Button* play = ButtonPlay.Get()) play->interactable = false;
    // The switch to the game screen below takes the shield down at its end.
    manager.EnableShield();
    if (ClockController* clock = GameManager::I().ClockController.Get()) clock->_Reset();
    scene().Tweens().DelayedCall(
        0.5f, [] { GameManager::I().OnPlayClicked(); }, /*realTime=*/true);
    manager.LoadState("Game");
}

void StateHome::OnShopClicked() {
    StateManager::I().LoadPopup("Shop");
}

void StateHome::OnSettingClicked() {
    StateManager::I().LoadPopup("Setting");
}

// The chest pop-up does not pay its rewards yet, so these open it without claiming: a chest
// stays full (and its progress kept) until opening it pays.
void StateHome::OnLevelChestClicked() {
    StateManager::I().LoadPopup("OpenChest");
}

void StateHome::OnStarChestClicked() {
    StateManager::I().LoadPopup("OpenChest");
}

void StateHome::BackgroundOnPlay() {
    TweenService& tweens = scene().Tweens();
    if (RectTransform* bg = Background.Get()) {
        PanelTweens::AnchoredPosition(tweens, TweenDef{.duration = kBackgroundSeconds}, *bg,
                                      Vec2{bg->anchoredPosition.x, 400});
    }
    if (Image* blur = BackgroundBlur.Get())
        PanelTweens::Fade(tweens, TweenDef{.duration = kBackgroundSeconds}, *blur, 1);
    if (Image* normal = BackgroundNormal.Get()) {
        PanelTweens::Fade(tweens, TweenDef{.duration = kBackgroundSeconds}, *normal, 0);
    }
}

void StateHome::BackgroundOnHome() {
    TweenService& tweens = scene().Tweens();
    if (RectTransform* bg = Background.Get()) {
        PanelTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.1f}, *bg, Vec2{0, 0});
    }
    if (Image* blur = BackgroundBlur.Get())
        PanelTweens::Fade(tweens, TweenDef{.duration = kBackgroundSeconds}, *blur, 0);
    if (Image* normal = BackgroundNormal.Get()) {
        PanelTweens::Fade(tweens, TweenDef{.duration = kBackgroundSeconds}, *normal, 1);
    }
}

void StateHome::UpdateCoinQuanlity() {
    if (UiText* coins = CoinQuanlity.Get()) coins->text = std::to_string(GameData::GetGem());
}

void StateHome::UpdateProgressChest() {
    const int level = GameData::GetCurrentLevel();
    const int reward = GameData::GetLevelChestRewardNext();
    const int stars = GameData::GetStarChestProgress();
    if (UiText* t = TextLevelChestProgress.Get()) t->text = LevelChestLabel(level, reward);
    if (Image* fill = ImageProgressLevel.Get()) fill->fillAmount = LevelChestFill(level, reward);
    if (UiText* t = TextStarChestProgress.Get())
        t->text = std::to_string(stars) + "/" + std::to_string(GameData::kStarChestGoal);
    if (Image* fill = ImageProgressStar.Get()) fill->fillAmount = float(stars) / float(GameData::kStarChestGoal);

    TweenService& tweens = scene().Tweens();
    ShowChest(tweens, SequenceStarChest, StarChestImage.Get(), ButtonStarChest.Get(), StarChestCompletePart.Get(),
              StarChestInconpletePart.Get(), stars == GameData::kStarChestGoal);
    ShowChest(tweens, SequenceLevelChest, LevelChestImage.Get(), ButtonLevelChest.Get(), LevelChestCompletePart.Get(),
              LevelChestIncompletePart.Get(), level + 1 >= 5 * reward);
}

void StateHome::ShowTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(true);
}

void StateHome::HideTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(false);
}

}  // namespace pl
