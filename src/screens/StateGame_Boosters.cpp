// The game screen's booster buttons: the lock table, the stocks, the taps (use, or open the
// shop when none is left), the pause button, and the booster tutorials that point at a
// newly unlocked booster.
#include <array>
#include <functional>
#include <optional>
#include <string>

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

// One in-level booster as the game screen knows it: its widgets, its stock in the profile,
// its operation on the level, its unlock, its shop and its tutorial.
struct StateGame::InLevelBooster {
    const char* name;  // "Hint", for the log
    const char* shop;  // the pop-up opened when none is left
    Ref<Button> StateGame::*button;
    std::array<Ref<GameObject>, 2> StateGame::*looks;
    Ref<UiText> StateGame::*quantity;
    Ref<GameObject> StateGame::*outOfStock;
    Ref<RectTransform> StateGame::*hand;
    Ref<RectTransform> StateGame::*bubble;
    std::function<void()> LevelLink::*use;
    int unlockedAbove;  // locked while "level" is at most this
    int tutorialLevel;  // the level whose start points the tutorial at it
    int siblingIndex;   // its place among the buttons outside its tutorial
    float handOffset;   // where the tutorial hand starts, beside the button
    int32_t (*stock)();
    void (*spend)();
    bool (*usedBefore)();
    bool (*shouldPop)();
    void (*popped)();
    // Whether the button takes taps now; nullopt leaves it as it is.
    std::optional<bool> (*interactable)();
    // A use of the booster still running, during which a tap uses none.
    bool (*running)();
};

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

const StateGame::InLevelBooster& StateGame::HintBooster() {
    static const InLevelBooster hint{
        .name = "Hint",
        .shop = "StateShopHint",
        .button = &StateGame::ButtonHint,
        .looks = &StateGame::Hints,
        .quantity = &StateGame::HintQuanlity,
        .outOfStock = &StateGame::HintOutOfStock,
        .hand = &StateGame::TutHandHint,
        .bubble = &StateGame::TutHintInstruction,
        .use = &LevelLink::onHint,
        .unlockedAbove = kHintUnlockedAbove,
        .tutorialLevel = kHintTutorialLevel,
        .siblingIndex = 0,
        .handOffset = 60,
        .stock = &GameData::GetHint,
        .spend = [] { GameData::IncreaseHint(-1); },
        .usedBefore = &GameData::UsedToUseHint,
        .shouldPop = &GameData::ShouldShowHintBoosterAnim,
        .popped = &GameData::ShowHintBoosterAnim,
        .interactable = []() -> std::optional<bool> { return GameManager::I().CanHint(); },
        .running = [] { return false; },
    };
    return hint;
}

const StateGame::InLevelBooster& StateGame::FreezeBooster() {
    static const InLevelBooster freeze{
        .name = "Freeze",
        .shop = "StateShopFreeze",
        .button = &StateGame::ButtonFreeze,
        .looks = &StateGame::Freeze,
        .quantity = &StateGame::FreezeQuanlity,
        .outOfStock = &StateGame::FreezeOutOfStock,
        .hand = &StateGame::TutHandFreeze,
        .bubble = &StateGame::TutFreezeInstruction,
        .use = &LevelLink::onFreeze,
        .unlockedAbove = kFreezeUnlockedAbove,
        .tutorialLevel = kFreezeTutorialLevel,
        .siblingIndex = 1,
        .handOffset = -60,
        .stock = &GameData::GetFreeze,
        .spend = [] { GameData::IncreaseFreeze(-1); },
        .usedBefore = &GameData::UsedToUseFreeze,
        .shouldPop = &GameData::ShouldShowFreezeBoosterAnim,
        .popped = &GameData::ShowFreezeBoosterAnim,
        // A running Freeze keeps the button as the Freeze left it.
        .interactable = []() -> std::optional<bool> {
            if (FreezeRunning()) return std::nullopt;
            return true;
        },
        .running = &FreezeRunning,
    };
    return freeze;
}

void StateGame::UpdateBoosterUI() {
    const int lv = GameData::GetCurrentLevel();
    for (const InLevelBooster* b : {&HintBooster(), &FreezeBooster()}) {
        for (const Ref<GameObject>& look : this->*b->looks) SetShown(look, false);
        SetShown(this->*b->outOfStock, false);
    }
    for (const InLevelBooster* b : {&HintBooster(), &FreezeBooster()}) {
        if (lv <= b->unlockedAbove) {
            SetInteractable(this->*b->button, false);
            SetShown((this->*b->looks)[0], true);
            continue;
        }
        if (const std::optional<bool> on = b->interactable()) SetInteractable(this->*b->button, *on);
        SetShown((this->*b->looks)[1], true);
        ShowStock(this->*b->quantity, this->*b->outOfStock, b->stock());
        if (b->shouldPop()) {
            b->popped();
            PopButton(this->*b->button);
        }
    }
}

void StateGame::UseBooster(const InLevelBooster& b) {
    GameManager& gm = GameManager::I();
    const int stock = b.stock();
    if (stock > 0 && !b.running() && gm.CanUseBooster()) {
        const std::function<void()>& use = level.*b.use;
        if (!use) {
            scene().GetLog().Warning(std::string("StateGame: no ") + b.name + " wired to the level; the " + b.name +
                                     " is kept");
            return;
        }
        b.spend();
        use();
        UpdateBoosterUI();
        return;
    }
    if (!gm.IsSpawning() && !gm.IsPauseDisabled() && stock <= 0) {
        ActionExtension::Execute(level.pauseCombo);
        StateManager::I().LoadPopup(b.shop);
        gm.OnPause();
        ActionExtension::Execute(level.checkAndSaveGame);
    }
}

void StateGame::OnHintClicked() { UseBooster(HintBooster()); }

void StateGame::OnFreezeTimeClicked() { UseBooster(FreezeBooster()); }

void StateGame::OnPauseClicked() {
    GameManager& gm = GameManager::I();
    if (gm.IsSpawning() || gm.IsPauseDisabled()) return;
    ActionExtension::Execute(level.pauseCombo);
    StateManager::I().LoadPopup("Pause");
    gm.OnPause();
    ActionExtension::Execute(level.checkAndSaveGame);
}

// --- Booster tutorials -------------------------------------------------------------------

void StateGame::CheckAndShowBoosterTut() {
    const int lv = GameData::GetCurrentLevel();
    for (const InLevelBooster* b : {&FreezeBooster(), &HintBooster()}) {
        if (lv != b->tutorialLevel || b->usedBefore()) continue;
        // The tutorial holds the level until the highlighted booster is used; a booster whose
        // operation is not wired in refuses every tap, so its tutorial would hold the level
        // for good. It waits for the operation instead.
        if (!(level.*b->use)) {
            scene().GetLog().Warning(std::string("Booster tutorial skipped: no ") + b->name +
                                     " operation is wired in");
            continue;
        }
        HighlightBooster(*b);
    }
}

void StateGame::HighlightBooster(const InLevelBooster& b) {
    Button* button = (this->*b.button).Get();
    RectTransform* hand = (this->*b.hand).Get();
    RectTransform* bubble = (this->*b.bubble).Get();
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
    hand->anchoredPosition = target->anchoredPosition + Vec2{b.handOffset, 0};
    UiTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.4f, .loops = -1, .loopType = LoopType::Yoyo}, *hand,
                               target->anchoredPosition);
}

void StateGame::LowLight(const InLevelBooster& b) {
    if (Button* button = (this->*b.button).Get()) button->transform().SetSiblingIndex(b.siblingIndex);
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* overlay = BoosterTutCanvasgroup.Get()) {
        tweens.Kill(overlay->gameObject().Id());
        overlay->gameObject().SetActive(false);
    }
    if (RectTransform* hand = (this->*b.hand).Get()) {
        tweens.Kill(hand->gameObject().Id());
        hand->gameObject().SetActive(false);
    }
    if (RectTransform* bubble = (this->*b.bubble).Get()) bubble->gameObject().SetActive(false);
}

void StateGame::LowLightHint() { LowLight(HintBooster()); }

void StateGame::LowLightFreeze() { LowLight(FreezeBooster()); }

}  // namespace pl
