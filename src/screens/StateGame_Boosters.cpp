// The game screen's booster buttons: the lock table, the stocks, the taps (use, or open the
// shop when none is left), the pause button, and the booster tutorials that point at a
// newly unlocked booster.
#include "core/ActionExtension.h"
#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "profile/GameData.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

namespace {

// Hint unlocks after "level" 3, Freeze after "level" 8 (shown as levels 5 and 10).
constexpr int kHintUnlockedAbove = 3;
constexpr int kFreezeUnlockedAbove = 8;
constexpr int kHintTutorialLevel = 4;
constexpr int kFreezeTutorialLevel = 9;

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

bool FreezeRunning() {
    const ClockController* clock = GameManager::I().ClockController.Get();
    return clock && clock->IsFreeze();
}

// The stock is shown on the button; when it has run out a "+" badge says the tap buys more.
void ShowStock(const Ref<UiText>& label, const Ref<GameObject>& outOfStock, int stock) {
    if (UiText* l = label.Get()) l->text = std::to_string(stock);
    SetShown(outOfStock, stock <= 0);
}

// A short pop the first time a booster shows unlocked, so the player notices the new button.
void PopButton(const Ref<Button>& button) {
    if (Button* b = button.Get()) {
        GameObject& go = b->gameObject();
        go.GetScene().Tweens().PunchScale(TweenDef{.duration = 0.5f, .delay = 0.6f}, go.transform(),
                                          PunchDef{.punch = {0.25f, 0.25f, 0.25f}, .vibrato = 6, .elasticity = 1});
    }
}

}  // namespace

void StateGame::UpdateBoosterUI() {
    const int lv = GameData::GetCurrentLevel();
    for (const auto* looks : {&Hints, &Freeze}) {
        for (const Ref<GameObject>& look : *looks) SetShown(look, false);
    }
    SetShown(HintOutOfStock, false);
    SetShown(FreezeOutOfStock, false);

    if (lv <= kHintUnlockedAbove) {
        SetInteractable(ButtonHint, false);
        SetInteractable(ButtonFreeze, false);
        SetShown(Hints[0], true);
        SetShown(Freeze[0], true);
        return;
    }

    SetInteractable(ButtonHint, GameManager::I().CanHint());
    SetShown(Hints[1], true);
    ShowStock(HintQuanlity, HintOutOfStock, GameData::GetHint());
    if (GameData::ShouldShowHintBoosterAnim()) {
        GameData::ShowHintBoosterAnim();
        PopButton(ButtonHint);
    }

    if (lv <= kFreezeUnlockedAbove) {
        SetInteractable(ButtonFreeze, false);
        SetShown(Freeze[0], true);
        return;
    }
    // A running Freeze keeps the button as the Freeze left it.
    if (!FreezeRunning()) SetInteractable(ButtonFreeze, true);
    SetShown(Freeze[1], true);
    ShowStock(FreezeQuanlity, FreezeOutOfStock, GameData::GetFreeze());
    if (GameData::ShouldShowFreezeBoosterAnim()) {
        GameData::ShowFreezeBoosterAnim();
        PopButton(ButtonFreeze);
    }
}

void StateGame::OnHintClicked() {
    GameManager& gm = GameManager::I();
    const int stock = GameData::GetHint();
    if (stock > 0 && gm.CanUseBooster()) {
        if (!level.onHint) {
            scene().GetLog().Warning("StateGame: no Hint wired to the level; the Hint is kept");
            return;
        }
        GameData::IncreaseHint(-1);
        level.onHint();
        UpdateBoosterUI();
        return;
    }
    if (!gm.isSpawning && !gm.disablePause && stock <= 0) {
        ActionExtension::Execute(level.pauseCombo);
        StateManager::I().LoadPopup("StateShopHint");
        gm.OnPause();
        ActionExtension::Execute(level.checkAndSaveGame);
    }
}

void StateGame::OnFreezeTimeClicked() {
    GameManager& gm = GameManager::I();
    const int stock = GameData::GetFreeze();
    if (stock > 0 && !FreezeRunning() && gm.CanUseBooster()) {
        if (!level.onFreeze) {
            scene().GetLog().Warning("StateGame: no Freeze wired to the level; the Freeze is kept");
            return;
        }
        GameData::IncreaseFreeze(-1);
        UpdateBoosterUI();
        level.onFreeze();
        return;
    }
    if (!gm.isSpawning && !gm.disablePause && stock <= 0) {
        ActionExtension::Execute(level.pauseCombo);
        StateManager::I().LoadPopup("StateShopFreeze");
        gm.OnPause();
        ActionExtension::Execute(level.checkAndSaveGame);
    }
}

void StateGame::OnPauseClicked() {
    GameManager& gm = GameManager::I();
    if (gm.isSpawning || gm.disablePause) return;
    ActionExtension::Execute(level.pauseCombo);
    StateManager::I().LoadPopup("Pause");
    gm.OnPause();
    ActionExtension::Execute(level.checkAndSaveGame);
}

// --- Booster tutorials -------------------------------------------------------------------

void StateGame::CheckAndShowBoosterTut() {
    const int lv = GameData::GetCurrentLevel();
    // The tutorial holds the level until the highlighted booster is used; a booster whose
    // operation is not wired in refuses every tap, so its tutorial would hold the level for
    // good. It waits for the operation instead.
    const auto due = [this](bool hint) {
        if (hint ? level.onHint : level.onFreeze) return true;
        scene().GetLog().Warning(std::string("Booster tutorial skipped: no ") + (hint ? "Hint" : "Freeze") +
                                 " operation is wired in");
        return false;
    };
    if (lv == kFreezeTutorialLevel && !GameData::UsedToUseFreeze() && due(false)) HighlightBooster(false);
    if (lv == kHintTutorialLevel && !GameData::UsedToUseHint() && due(true)) HighlightBooster(true);
}

void StateGame::HighlightBooster(bool hint) {
    Button* button = (hint ? ButtonHint : ButtonFreeze).Get();
    RectTransform* hand = (hint ? TutHandHint : TutHandFreeze).Get();
    RectTransform* bubble = (hint ? TutHintInstruction : TutFreezeInstruction).Get();
    CanvasGroup* overlay = BoosterTutCanvasgroup.Get();
    if (!button || !hand || !bubble || !overlay) return;
    TweenService& tweens = scene().Tweens();

    // The level waits (no ball, no clock) until the player has tried the booster.
    GameManager::I().OnTutorialBooster();
    // Above the dimming overlay, which is the third child of the buttons' parent.
    button->transform().SetSiblingIndex(2);

    bubble->gameObject().SetActive(true);
    overlay->gameObject().SetActive(true);
    overlay->alpha = 0;
    UiTweens::Fade(tweens, TweenDef{.duration = 0.2f}, *overlay, 1);

    const RectTransform* target = button->gameObject().GetComponent<RectTransform>();
    hand->SetAnchors(target->anchorMin, target->anchorMax);
    bubble->SetAnchors(target->anchorMin, target->anchorMax);
    bubble->anchoredPosition = target->anchoredPosition;

    hand->gameObject().SetActive(true);
    tweens.Kill(hand->gameObject().Id());
    hand->anchoredPosition = target->anchoredPosition + Vec2{hint ? 60.0f : -60.0f, 0};
    UiTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.4f, .loops = -1, .loopType = LoopType::Yoyo}, *hand,
                               target->anchoredPosition);
}

void StateGame::LowLightHint() {
    if (Button* b = ButtonHint.Get()) b->transform().SetSiblingIndex(0);
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* overlay = BoosterTutCanvasgroup.Get()) {
        tweens.Kill(overlay->gameObject().Id());
        overlay->gameObject().SetActive(false);
    }
    if (RectTransform* hand = TutHandHint.Get()) {
        tweens.Kill(hand->gameObject().Id());
        hand->gameObject().SetActive(false);
    }
    if (RectTransform* bubble = TutHintInstruction.Get()) bubble->gameObject().SetActive(false);
}

void StateGame::LowLightFreeze() {
    if (Button* b = ButtonFreeze.Get()) b->transform().SetSiblingIndex(1);
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* overlay = BoosterTutCanvasgroup.Get()) {
        tweens.Kill(overlay->gameObject().Id());
        overlay->gameObject().SetActive(false);
    }
    if (RectTransform* hand = TutHandFreeze.Get()) {
        tweens.Kill(hand->gameObject().Id());
        hand->gameObject().SetActive(false);
    }
    if (RectTransform* bubble = TutFreezeInstruction.Get()) bubble->gameObject().SetActive(false);
}

}  // namespace pl
