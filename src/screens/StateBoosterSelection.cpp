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
    SetShown(ButtonClose, IsFromHome());
    if (UiText* label = LevelText.Get()) label->text = "LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1);
    // No accidental double tap carried over from the pop-up before.
    if (Button* play = ButtonPlay.Get()) {
        play->interactable = false;
        Ref<Button> ref(play);
        scene().Tweens().DelayedCall(
            DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = play->gameObject().Id()}, [ref] {
                if (Button* b = ref.Get()) b->interactable = true;
            });
    }
    UpdatePreboosterAvaiability();
    CheckHistoryAndUpdateUI();
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
    SetIsFromHome(false);
}

void StateBoosterSelection::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateBoosterSelection::UpdatePreboosterAvaiability() {
    const int level = GameData::GetCurrentLevel();
    const bool magnetLocked = level <= kMagnetLockedUpTo;
    if (magnetLocked) DisAtivePreboosterMaget();
    SetShown(MagnetLockedPart, magnetLocked);
    SetShown(MagnetUnlockedPart, !magnetLocked);
    if (Button* b = ButtonMagnet.Get()) b->interactable = !magnetLocked;
    const bool timeLocked = level <= kTimeLockedUpTo;
    if (timeLocked) DisActivePreboosterTime();
    SetShown(TimeLockedPart, timeLocked);
    SetShown(TimeUnlockedPart, !timeLocked);
    if (Button* b = ButtonTimeBooster.Get()) b->interactable = !timeLocked;
}

void StateBoosterSelection::UpdatePreboosterQuantity() {
    if (const int magnets = GameData::GetMagnet(); magnets > 0) {
        if (UiText* label = MagnetQuantity.Get()) label->text = std::to_string(magnets);
    }
    if (const int times = GameData::GetTimeBooster(); times > 0) {
        if (UiText* label = TimeQuantity.Get()) label->text = std::to_string(times);
    }
}

void StateBoosterSelection::CheckHistoryAndUpdateUI() {
    UpdatePreboosterQuantity();
    if (IsMagnetActive() && GameData::GetMagnet() > 0) {
        ActivePreboosterMaget();
    } else {
        DisAtivePreboosterMaget();
    }
    if (IsTimeActive() && GameData::GetTimeBooster() > 0) {
        ActivePreboosterTime();
    } else {
        DisActivePreboosterTime();
    }
}

void StateBoosterSelection::ActivePreboosterMaget() {
    SetMagnetActive(true);
    SetShown(MagnetActivePart, true);
    SetShown(MagnetDisactivePart, false);
    SetShown(MagnetOutOfStockPart, false);
}

void StateBoosterSelection::DisAtivePreboosterMaget() {
    SetMagnetActive(false);
    SetShown(MagnetActivePart, false);
    const bool none = GameData::GetMagnet() <= 0;
    SetShown(MagnetDisactivePart, !none);
    SetShown(MagnetOutOfStockPart, none);
}

void StateBoosterSelection::ActivePreboosterTime() {
    SetTimeActive(true);
    SetShown(TimeActivePart, true);
    SetShown(TimeDisactivePart, false);
    SetShown(TimeOutOfStockPart, false);
}

void StateBoosterSelection::DisActivePreboosterTime() {
    SetTimeActive(false);
    SetShown(TimeActivePart, false);
    const bool none = GameData::GetTimeBooster() <= 0;
    SetShown(TimeDisactivePart, !none);
    SetShown(TimeOutOfStockPart, none);
}

void StateBoosterSelection::OnMagnetClicked() {
    if (GameData::GetMagnet() <= 0) {
        StateManager::I().ExitPopUp();
        StateManager::I().LoadPopup("StateShopMagnet");
        return;
    }
    if (IsMagnetActive()) {
        DisAtivePreboosterMaget();
    } else {
        ActivePreboosterMaget();
    }
}

void StateBoosterSelection::OnTimeBoosterClicked() {
    if (GameData::GetTimeBooster() <= 0) {
        StateManager::I().ExitPopUp();
        StateManager::I().LoadPopup("StateShopTime");
        return;
    }
    if (IsTimeActive()) {
        DisActivePreboosterTime();
    } else {
        ActivePreboosterTime();
    }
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
    if (IsMagnetActive()) {
        TrackingManager::I().TrackEvent("startWithMagnet");
        GameData::IncreaseMagnet(-1);
    }
    if (IsTimeActive()) {
        TrackingManager::I().TrackEvent("startWithExtraTime");
        GameData::IncreaseTimeBooster(-1);
    }
    if (Button* play = ButtonPlay.Get()) play->interactable = false;
    if (ClockController* clock = gm.ClockController.Get()) clock->_Reset();
    gm.StartNewLevel();
    manager.LoadState("Game");
    if (pl::StateGame* game = manager.StateGame.Get()) {
        if (GameData::GetCurrentLevel() > 0) game->ShowTimeProgress();
        game->UpdateLevelText();
    }
}

}  // namespace pl
