/*
 * Lets the player switch the pre-level boosters on or off, keeps the choice in the profile and
 * starts the level with it. Opening first turns off boosters the level still locks, then redraws
 * each tile from its saved flag and stock. Tile presses go through Toggle, which flips the flag or
 * leads to the booster's shop. Play checks flag, level and stock again, spends one of each chosen
 * booster and hands the result to GameManager before the level starts. Both boosters run through
 * the same code, driven by one PreBooster table each, Magnet first and Extra Time second.
 */
#include "screens/StateBoosterSelection.h"

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Assert.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/TrackingManager.h"

namespace pl {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// The flag belongs to the scene, so a fresh scene starts with false and a current scene must exist
// before this is called.
StateBoosterSelection::Shared& StateBoosterSelection::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: booster selection's shared flag lives in the scene.");
    return scene->PlainSingleton<Shared>();
}

bool StateBoosterSelection::IsMagnetActive() {
    return GameData::GetFlag(MagnetKey);
}
bool StateBoosterSelection::IsTimeActive() {
    return GameData::GetFlag(TimeKey);
}
void StateBoosterSelection::SetMagnetActive(bool on) {
    GameData::SetFlag(MagnetKey, on);
}
void StateBoosterSelection::SetTimeActive(bool on) {
    GameData::SetFlag(TimeKey, on);
}
bool StateBoosterSelection::IsFromHome() {
    return SharedState().isFromHome;
}
void StateBoosterSelection::SetIsFromHome(bool value) {
    SharedState().isFromHome = value;
}

void StateBoosterSelection::OnEnter(bool isAnim) {
    // Read here because the end of OnEnter clears the flag. An opening through PlayFromPopup that
    // follows finds false and hides the close button.
    SetShown(ButtonClose, IsFromHome());
    // "level" counts from zero, so index 13 reads as LEVEL 14.
    if (UiText* label = LevelText.Get()) label->text = "LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1);
    // No accidental double tap carried over from the pop-up before.
    if (Button* play = ButtonPlay.Get()) {
        play->interactable = false;
        Ref<Button> ref(play);
        // The call runs after OnEnter has returned, so it holds a Ref and looks the button up
        // again instead of keeping the raw pointer. Real time lets the 0.2 seconds pass even when
        // the game's time scale is 0.
        scene().Tweens().DelayedCall(
            DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = play->gameObject().Id()}, [ref] {
                if (Button* b = ref.Get()) b->interactable = true;
            });
    }
    // Must run before CheckHistoryAndUpdateUI: it clears the flag of a locked booster, which the
    // next call would otherwise read as on and show as active.
    UpdatePreboosterAvaiability();
    CheckHistoryAndUpdateUI();
    // Undoes the fade that OnExit started when the pop-up last closed.
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
    SetIsFromHome(false);
}

void StateBoosterSelection::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

// One pre-level booster as booster selection knows it: its flag and stock in the profile,
// its unlock, its tile's parts, its shop and what Play reports of it.
struct StateBoosterSelection::PreBooster {
    const char* flagKey;  // MagnetKey, TimeKey
    int lockedUpTo;       // locked while "level" is at most this
    const char* shop;     // the pop-up opened when none is left
    const char* startEvent;
    // Plain function pointers: the captureless lambdas in the tables convert to them, and every
    // call reads the profile's present stock.
    int32_t (*stock)();
    void (*spend)();
    // Pointers to members rather than Refs, since the tables are static while the parts belong to
    // the selection that applies them with this->*.
    Ref<Button> StateBoosterSelection::*button;
    Ref<GameObject> StateBoosterSelection::*lockedPart;
    Ref<GameObject> StateBoosterSelection::*unlockedPart;
    Ref<GameObject> StateBoosterSelection::*activePart;
    Ref<GameObject> StateBoosterSelection::*inactivePart;
    Ref<GameObject> StateBoosterSelection::*outOfStockPart;
    Ref<UiText> StateBoosterSelection::*quantity;
};

const StateBoosterSelection::PreBooster& StateBoosterSelection::MagnetBooster() {
    // Built on the first call and kept until the program ends, so the addresses taken by the loops
    // below stay valid.
    static const PreBooster magnet{
        .flagKey = MagnetKey,
        .lockedUpTo = kMagnetLockedUpTo,
        .shop = "StateShopMagnet",
        .startEvent = "startWithMagnet",
        .stock = &GameData::GetMagnet,
        .spend = [] { GameData::IncreaseMagnet(-1); },
        .button = &StateBoosterSelection::ButtonMagnet,
        .lockedPart = &StateBoosterSelection::MagnetLockedPart,
        .unlockedPart = &StateBoosterSelection::MagnetUnlockedPart,
        .activePart = &StateBoosterSelection::MagnetActivePart,
        .inactivePart = &StateBoosterSelection::MagnetDisactivePart,
        .outOfStockPart = &StateBoosterSelection::MagnetOutOfStockPart,
        .quantity = &StateBoosterSelection::MagnetQuantity,
    };
    return magnet;
}

const StateBoosterSelection::PreBooster& StateBoosterSelection::TimeBooster() {
    static const PreBooster time{
        .flagKey = TimeKey,
        .lockedUpTo = kTimeLockedUpTo,
        .shop = "StateShopTime",
        .startEvent = "startWithExtraTime",
        .stock = &GameData::GetTimeBooster,
        .spend = [] { GameData::IncreaseTimeBooster(-1); },
        .button = &StateBoosterSelection::ButtonTimeBooster,
        .lockedPart = &StateBoosterSelection::TimeLockedPart,
        .unlockedPart = &StateBoosterSelection::TimeUnlockedPart,
        .activePart = &StateBoosterSelection::TimeActivePart,
        .inactivePart = &StateBoosterSelection::TimeDisactivePart,
        .outOfStockPart = &StateBoosterSelection::TimeOutOfStockPart,
        .quantity = &StateBoosterSelection::TimeQuantity,
    };
    return time;
}

void StateBoosterSelection::UpdatePreboosterAvaiability() {
    const int level = GameData::GetCurrentLevel();
    for (const PreBooster* b : {&MagnetBooster(), &TimeBooster()}) {
        // The limit is inclusive: at level 13 Magnet is still locked and at 14 it opens, while
        // Extra Time waits until 19.
        const bool locked = level <= b->lockedUpTo;
        if (locked) Deactivate(*b);
        SetShown(this->*b->lockedPart, locked);
        SetShown(this->*b->unlockedPart, !locked);
        if (Button* button = (this->*b->button).Get()) button->interactable = !locked;
    }
}

void StateBoosterSelection::UpdatePreboosterQuantity() {
    for (const PreBooster* b : {&MagnetBooster(), &TimeBooster()}) {
        if (const int stock = b->stock(); stock > 0) {
            if (UiText* label = (this->*b->quantity).Get()) label->text = std::to_string(stock);
        }
    }
}

void StateBoosterSelection::CheckHistoryAndUpdateUI() {
    UpdatePreboosterQuantity();
    for (const PreBooster* b : {&MagnetBooster(), &TimeBooster()}) {
        // A saved flag counts only with stock behind it. With the flag on and a stock of 0,
        // Deactivate clears the saved flag too, so new stock by itself does not switch the booster
        // back on.
        if (GameData::GetFlag(b->flagKey) && b->stock() > 0) {
            Activate(*b);
        } else {
            Deactivate(*b);
        }
    }
}

// Checks neither stock nor level, so the caller has to; CheckHistoryAndUpdateUI and Toggle both
// look at the stock first.
void StateBoosterSelection::Activate(const PreBooster& b) {
    GameData::SetFlag(b.flagKey, true);
    SetShown(this->*b.activePart, true);
    SetShown(this->*b.inactivePart, false);
    SetShown(this->*b.outOfStockPart, false);
}

void StateBoosterSelection::Deactivate(const PreBooster& b) {
    GameData::SetFlag(b.flagKey, false);
    SetShown(this->*b.activePart, false);
    // Off has two looks, one with stock left and one without. After Activate or Deactivate exactly
    // one of the three badges is set to show.
    const bool none = b.stock() <= 0;
    SetShown(this->*b.inactivePart, !none);
    SetShown(this->*b.outOfStockPart, none);
}

void StateBoosterSelection::Toggle(const PreBooster& b) {
    // Stock is tested before the flag, so a booster with none left leads to its shop even while
    // its flag is on. This pop-up closes before the shop opens.
    if (b.stock() <= 0) {
        StateManager::I().ExitPopUp();
        StateManager::I().LoadPopup(b.shop);
        return;
    }
    if (GameData::GetFlag(b.flagKey)) {
        Deactivate(b);
    } else {
        Activate(b);
    }
}

void StateBoosterSelection::ActivePreboosterMaget() { Activate(MagnetBooster()); }
void StateBoosterSelection::DisAtivePreboosterMaget() { Deactivate(MagnetBooster()); }
void StateBoosterSelection::ActivePreboosterTime() { Activate(TimeBooster()); }
void StateBoosterSelection::DisActivePreboosterTime() { Deactivate(TimeBooster()); }
void StateBoosterSelection::OnMagnetClicked() { Toggle(MagnetBooster()); }
void StateBoosterSelection::OnTimeBoosterClicked() { Toggle(TimeBooster()); }

void StateBoosterSelection::PlayFromPopup() {
    StateManager& manager = StateManager::I();
    // Levels 0 to 2 start at once and level 3 opens the pop-up. OnPlayClicked closes all pop-ups
    // itself, so only the other branch has to close the calling one.
    if (GameData::GetCurrentLevel() < kFirstChoiceLevel) {
        StateBoosterSelection* selection = manager.StateBoosterSelection.Get();
        PL_ASSERT(selection != nullptr && "StateManager has no booster selection. Build the screens first.");
        selection->OnPlayClicked();
        return;
    }
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
}

void StateBoosterSelection::OnCloseClicked() {
    StateManager::I().ExitPopUp();
}

void StateBoosterSelection::OnPlayClicked() {
    StateManager& manager = StateManager::I();
    manager.ExitPopUpAll();
    GameManager& gm = GameManager::I();
    if (Camera* camera = gm.CameraMain.Get()) {
        scene().Tweens().RotateEuler(TweenDef{.duration = 0.3f}, camera->transform(), Vec3{55, 0, 0});
    }
    if (pl::StateHome* home = manager.StateHome.Get()) home->BackgroundOnPlay();
    // Only a booster the player could have chosen is taken: the flag stays on from the
    // level before, so a level started without this pop-up showing (a restart at a low
    // level) must not spend a locked one, nor one that has run out.
    const int level = GameData::GetCurrentLevel();
    // Filled in loop order: 0 is Magnet, 1 is Extra Time. Reordering the list in the loop would
    // swap what the level receives.
    bool taken[2] = {false, false};
    int i = 0;
    for (const PreBooster* b : {&MagnetBooster(), &TimeBooster()}) {
        // At level 14 with both flags on and one of each in stock, Magnet passes (14 > 13) and
        // Extra Time does not (14 > 18 fails). The answer is kept in a variable because after
        // spend() the stock would read 0.
        const bool chosen = GameData::GetFlag(b->flagKey) && level > b->lockedUpTo && b->stock() > 0;
        if (chosen) {
            TrackingManager::I().TrackEvent(b->startEvent);
            b->spend();
        }
        taken[i++] = chosen;
    }
    // Keeps a second press from spending again; the next OnEnter switches the button back on after
    // its delay.
    if (Button* play = ButtonPlay.Get()) play->interactable = false;
    if (ClockController* clock = gm.ClockController.Get()) clock->_Reset();
    // Handed over before StartNewLevel, so the choice is already in place when the level begins.
    gm.SetPreLevelBoosters({.magnet = taken[0], .extraTime = taken[1]});
    gm.StartNewLevel();
    manager.LoadState("Game");
    if (pl::StateGame* game = manager.StateGame.Get()) {
        // Index 0, the first level, goes without the time progress.
        if (GameData::GetCurrentLevel() > 0) game->ShowTimeProgress();
        game->UpdateLevelText();
    }
}

}  // namespace pl
