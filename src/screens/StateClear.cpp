#include "screens/StateClear.h"

#include "gameplay/GameManager.h"
#include "platform/Assert.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "gameplay/NewPackController.h"
#include "services/RatingCotroller.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"

namespace pl {

namespace {
StateClear::Shared& SharedFlags() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before opening \"Clear\".");
    return scene->PlainSingleton<StateClear::Shared>();
}
}  // namespace

bool StateClear::ShouldShowNewPackPart() { return SharedFlags().shouldShowNewPackPart; }
void StateClear::SetShouldShowNewPackPart(bool show) { SharedFlags().shouldShowNewPackPart = show; }

bool StateClear::IsChestReady() {
    return GameData::GetStarChestProgress() == GameData::kStarChestGoal ||
           GameData::GetCurrentLevel() + 1 >= 5 * GameData::GetLevelChestRewardNext();
}

void StateClear::OnEnter(bool isAnim) {
    if (Button* next = ButtonNext.Get()) next->interactable = true;
    ++count;
    AudioSystem::I().playEffect("Win Orchestral", 1);
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
    GameState::OnEnter(isAnim);

    if (GameObject* part = NewPackPart.Get()) part->SetActive(ShouldShowNewPackPart());
    LayOut(ShouldShowNewPackPart());

    // With a chest waiting, the only way on is home, where the chest is opened.
    const bool chest = IsChestReady();
    if (GameObject* ready = RewardReady.Get()) ready->SetActive(chest);
    if (Button* next = ButtonNext.Get()) next->gameObject().SetActive(!chest);

    const bool packLeft = NewPackController::HasPackToUnlock();
    if (packLeft) {
        SetPanelTakesInput(false);
        IncreaseProgressAnimation();
    }
    if (GameObject* has = HasPackToUnlockPart.Get()) has->SetActive(packLeft);
    if (GameObject* none = NoPackToUnlockPart.Get()) none->SetActive(!packLeft);
}

void StateClear::LayOut(bool withPackPart) {
    const float shift = withPackPart ? 0 : kPackPartHeight * 0.5f;
    if (RectTransform* panel = moveablePanel.Get()) panel->sizeDelta.y = kPanelHeight - 2 * shift;
    if (RectTransform* header = Header.Get()) header->anchoredPosition.y = -shift;
    if (RectTransform* footer = Footer.Get()) footer->anchoredPosition.y = shift;
}

void StateClear::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
    SetShouldShowNewPackPart(true);
}

void StateClear::IncreaseProgressAnimation() {
    Image* fill = ProgressImage.Get();
    UiText* text = ProgressText.Get();
    const auto show = [fill, text](float value) {
        if (fill) fill->fillAmount = value;
        if (text) text->text = NewPackController::PercentText(value);
    };
    if (NewPackController::GetLevelProgressUnlockPack() <= 0) {
        // Just reset by an unlock: the bar starts empty and there is nothing to fill.
        show(0);
        SetPanelTakesInput(true);
        return;
    }
    const NewPackController::ProgressStep step = NewPackController::ProgressOfLastWin();
    show(step.from);
    // Both the fill and the label belong to this pop-up's tree, so the tween targets the
    // root: it dies with the pop-up and the raw pointers above stay safe.
    Ref<StateClear> self(this);
    scene().Tweens().Value(TweenDef{.duration = 1,
                                    .delay = 0.3f,
                                    .target = gameObject().Id(),
                                    .onComplete = [self] {
                                        if (StateClear* clear = self.Get()) clear->SetPanelTakesInput(true);
                                    }},
                           step.from, step.to, show);
}

void StateClear::SetPanelTakesInput(bool on) {
    // Buttons refuse presses while the bar fills, but the panel keeps swallowing touches:
    // letting them fall through would reach the game screen's buttons under the pop-up.
    if (CanvasGroup* group = _canvasGroup.Get()) group->interactable = on;
}

void StateClear::OnNextClicked() {
    Button* next = ButtonNext.Get();
    if (next) {
        if (!next->interactable) return;
        next->interactable = false;
    }
    StateManager& manager = StateManager::I();
    if (RatingCotroller::IsRatingOfferDue(GameManager::I().CurrentLevel(), count)) {
        RatingCotroller::OnRatingOffered();
        manager.ExitPopUp();
        manager.LoadPopup("Rating");
        return;
    }
    StateBoosterSelection::PlayFromPopup();
}

void StateClear::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    // Real time, so home opens on the next frames even if the game's time scale is 0.
    scene().Tweens().DelayedCall(
        DelayedCallDef{.seconds = 0, .realTime = true, .target = gameObject().Id()}, [] {
            StateManager::I().LoadState("Home");
            GameManager::I().OnGameToHome();
        });
}

}  // namespace pl
