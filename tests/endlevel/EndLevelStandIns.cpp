// Test-only stand-ins for the screen manager, the screen base, booster selection, the game
// screen and the level controller, which are written elsewhere. They do the least the
// end-of-level pop-ups need to be driven: pop-ups open and close by name at once (the
// closing one leaves the list after its exit time), and the calls that lead away from the
// pop-ups leave a line in the log that the tests read.
#include <algorithm>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/TweenService.h"
#include "screens/GameState.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

// ---- GameState ----------------------------------------------------------------------
void GameState::Init() {
    _canvas = gameObject().GetComponent<Canvas>();
    if (RectTransform* panel = moveablePanel.Get()) {
        _anchorMin = panel->anchorMin;
        _anchorMax = panel->anchorMax;
    }
}

void GameState::OnEnter(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!isAnim || !panel) return;
    if (Image* back = background.Get()) back->SetAlpha(0.98f);
    scene().Tweens().Kill(panel->gameObject().Id());
    panel->transform().SetLocalScale(0.9f);
    scene().Tweens().Scale(TweenDef{.duration = durationIn}, panel->transform(), 1.0f);
}

void GameState::OnExit(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!isAnim || !panel) return;
    Ref<Canvas> canvas = _canvas;
    scene().Tweens().Kill(panel->gameObject().Id());
    scene().Tweens().Scale(TweenDef{.duration = durationOut, .onComplete = [canvas] {
                                        if (Canvas* c = canvas.Get()) c->SetEnabled(false);
                                    }},
                           panel->transform(), 0.9f);
}

void GameState::GoBack() {}

const std::string& GameState::Name() const { return gameObject().Name(); }

// ---- StateManager -------------------------------------------------------------------
void StateManager::LoadState(const std::string& name) { scene().GetLog().Info("LoadState " + name); }

void StateManager::LoadPopup(const std::string& name) {
    for (const Ref<GameState>& open : _showingPopups) {
        if (open && open->Name() == name) return;
    }
    GameState* popup = FindPopupByName(name);
    PL_ASSERT(popup != nullptr && "No pop-up of that name: add it to StateManager::popups.");
    popup->gameObject().SetActive(true);
    if (Canvas* canvas = popup->GetCanvas()) canvas->SetEnabled(true);
    popup->OnEnter(true);
    _showingPopups.push_back(popup);
}

void StateManager::ExitPopUp() {
    if (_showingPopups.empty()) {
        scene().GetLog().Warning("NO CURRENT POP-UP");
        return;
    }
    Ref<GameState> top = _showingPopups.back();
    top->OnExit(true);
    scene().Tweens().DelayedCall(top->durationOut, [this, top] {
        std::erase(_showingPopups, top);
    });
}

void StateManager::ExitPopUpAll() { _showingPopups.clear(); }

GameState* StateManager::FindPopupByName(std::string_view name) const {
    for (const Ref<GameState>& p : popups) {
        if (p && p->Name() == name) return p.Get();
    }
    return nullptr;
}

void StateManager::EnableShield() {
    if (TouchCatcher* shield = Shield.Get()) shield->raycastTarget = true;
}

void StateManager::DisableShield() {
    if (TouchCatcher* shield = Shield.Get()) shield->raycastTarget = false;
}

bool StateManager::IsShieldOn() const { return Shield && Shield->raycastTarget; }

std::vector<GameState*> StateManager::ShowingPopups() const {
    std::vector<GameState*> out;
    for (const Ref<GameState>& p : _showingPopups) {
        if (p) out.push_back(p.Get());
    }
    return out;
}

void StateManager::Update() {}

// ---- Booster selection, game screen -------------------------------------------------
void StateBoosterSelection::OnPlayClicked() { scene().GetLog().Info("StartLevel"); }

void StateGame::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }
void StateGame::OnExit(bool isAnim) { GameState::OnExit(isAnim); }
void StateGame::OnKeyBack() {}

// ---- Level controller ---------------------------------------------------------------
void GameManager::Awake() {}
void GameManager::Update() {}
void GameManager::OnApplicationPause(bool) {}
void GameManager::OnApplicationFocus(bool) {}
void GameManager::OnApplicationQuit() {}
void GameManager::OnGameToHome() { scene().GetLog().Info("OnGameToHome"); }
void GameManager::UpDateTempPrefabs(const std::string& packName) { scene().GetLog().Info("UpDateTempPrefabs " + packName); }

void DragableObject::OnFirstSpawn(bool, bool, bool) {}

}  // namespace pl

namespace pl {
// Virtuals the screens declare, needed by their vtables in this binary.
void StateGame::Awake() {}
void StateBoosterSelection::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }
void StateBoosterSelection::OnExit(bool isAnim) { GameState::OnExit(isAnim); }
}  // namespace pl
