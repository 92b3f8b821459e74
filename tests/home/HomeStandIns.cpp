// Stand-ins for the parts of the screen manager, the screen base, booster selection and the
// level controller that the home, pause, settings and rating screens call, until their
// own implementations land. They follow the documented behaviour closely enough for the
// screens' tests (timings of the switch, the pop-up list, the shield, the back key) and
// count the calls the tests look for. Delete each one as the real one arrives.
#include <map>
#include <string>
#include <string_view>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "screens/GameState.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

namespace pl::test {

// Reached as a plain singleton of the current scene, so the counts are looked up through whichever
// scene is current. Keys are the quoted "Class::Method" strings passed to Count.
struct StandInLog {
    // std::less<> lets find take a string_view directly, without building a std::string for the
    // lookup.
    std::map<std::string, int, std::less<>> calls;
};

// Looks the name up with find rather than operator[], so asking about a call that never happened
// gives 0 and adds no entry. The name must match the literal given to Count exactly.
int StandInCalls(std::string_view name) {
    auto& log = Scene::Current()->PlainSingleton<StandInLog>();
    auto it = log.calls.find(name);
    return it == log.calls.end() ? 0 : it->second;
}

}  // namespace pl::test

namespace pl {
namespace {
// operator[] starts a missing entry at 0, so the first call leaves 1.
void Count(const char* name) { ++Scene::Current()->PlainSingleton<test::StandInLog>().calls[name]; }
}  // namespace

// ---- GameState -------------------------------------------------------------------------

void GameState::Init() {
    // Must run before a plain enter or exit: the anchors saved here are what OnEnter(false) and
    // OnExit(false) write back to the panel.
    _canvas = gameObject().GetComponent<Canvas>();
    if (RectTransform* panel = moveablePanel.Get()) {
        _anchorMin = panel->anchorMin;
        _anchorMax = panel->anchorMax;
    }
}

const std::string& GameState::Name() const { return gameObject().Name(); }

// The animated path grows the panel from 0.9 to full size over durationIn; the plain path just
// puts the saved anchors back. With no panel nothing happens, and the backdrop's alpha is left
// alone too.
void GameState::OnEnter(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!panel) return;
    if (isAnim) {
        if (Image* bg = background.Get()) bg->SetAlpha(0.98f);
        // An exit may still be shrinking this panel; its tween goes first so that the two do not
        // fight over the scale.
        scene().Tweens().Kill(panel->gameObject().Id());
        panel->transform().SetLocalScale(0.9f);
        scene().Tweens().Scale(TweenDef{.duration = durationIn}, panel->transform(), 1.0f);
    } else {
        panel->SetAnchors(_anchorMin, _anchorMax);
    }
}

// Only the animated path turns the canvas off, and only once the shrink has run for durationOut.
// With no panel, or with isAnim false, the canvas stays as it was and hiding it is left to the
// caller, as SwitchRoutine does.
void GameState::OnExit(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!panel) return;
    if (isAnim) {
        scene().Tweens().Kill(panel->gameObject().Id());
        scene().Tweens().Scale(TweenDef{.duration = durationOut, .onComplete = [this] {
                                            if (Canvas* c = _canvas.Get()) c->SetEnabled(false);
                                        }},
                               panel->transform(), 0.9f);
    } else {
        panel->SetAnchors(_anchorMin, _anchorMax);
    }
}

void GameState::GoBack() {}

void GameState::SetGroupAlpha(float alpha) {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        // A fade still running would overwrite the alpha set here on its next step.
        scene().Tweens().Kill(groupFade_);
        group->alpha = alpha;
    }
}

void GameState::FadeGroupOut() {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        scene().Tweens().Kill(groupFade_);
        // The handle is kept so that a later SetGroupAlpha or FadeGroupOut can stop this fade
        // before it finishes.
        groupFade_ = UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

// ---- StateManager ----------------------------------------------------------------------

void StateManager::Init() {
    // Every screen and pop-up is initialised and hidden before home is shown, so home alone is
    // visible at the end. Entries are used without a null check, so both lists must be filled with
    // live objects first.
    for (auto* list : {&states, &popups}) {
        for (Ref<GameState>& s : *list) {
            s->Init();
            if (Canvas* c = s->GetCanvas()) c->SetEnabled(false);
        }
    }
    // Home is entered directly instead of through LoadState, so the start has no animation, no
    // wait and no busy period.
    _currentGameState = StateHome;
    if (GameState* home = _currentGameState.Get()) {
        home->GetCanvas()->SetEnabled(true);
        home->OnEnter(false);
    }
    DisableShield();
}

// Matches on the game object's name and returns the first hit. Empty references are skipped; an
// unknown name gives nullptr.
GameState* StateManager::FindStateByName(std::string_view name) const {
    for (const Ref<GameState>& s : states) {
        if (s && s->Name() == name) return s.Get();
    }
    return nullptr;
}

GameState* StateManager::FindPopupByName(std::string_view name) const {
    for (const Ref<GameState>& s : popups) {
        if (s && s->Name() == name) return s.Get();
    }
    return nullptr;
}

// With no current screen this is an empty string.
std::string StateManager::CurrentStateName() const {
    return _currentGameState ? _currentGameState->Name() : std::string();
}

void StateManager::EnableShield() {
    if (TouchCatcher* s = Shield.Get()) s->raycastTarget = true;
}

void StateManager::DisableShield() {
    if (TouchCatcher* s = Shield.Get()) s->raycastTarget = false;
}

// A manager with no shield assigned reports it as off.
bool StateManager::IsShieldOn() const { return Shield && Shield->raycastTarget; }

// Ordered from the oldest to the newest, so back() is the pop-up on top.
std::vector<GameState*> StateManager::ShowingPopups() const {
    std::vector<GameState*> out;
    for (const Ref<GameState>& s : _showingPopups) out.push_back(s.Get());
    return out;
}

// A request made during a switch is dropped, not queued. Asking for the screen already current
// logs its name as an error and changes nothing.
void StateManager::LoadState(const std::string& name) {
    if (_isBusy) return;
    if (CurrentStateName() == name) {
        scene().GetLog().Error(name);
        return;
    }
    StartRoutine(SwitchRoutine(name));
}

// The name is taken by value so that the coroutine owns its copy. It must belong to an entry of
// states, as the result of the search is used directly.
Routine StateManager::SwitchRoutine(std::string name) {
    _isBusy = true;
    EnableShield();
    Ref<GameState> outgoing = _currentGameState;
    Ref<GameState> incoming = FindStateByName(name);
    incoming->GetCanvas()->SetEnabled(true);
    // "Game" appears without the grow animation; any other screen is animated.
    incoming->OnEnter(name != "Game");
    if (outgoing) outgoing->OnExit(true);
    // Both canvases are on during this wait, and CurrentStateName still gives the old screen. The
    // new one becomes current only afterwards, when the busy flag and the shield are lifted.
    co_await WaitSeconds{0.3f};
    // Also covers a screen whose OnExit has no panel to animate and so never hides its own canvas.
    if (outgoing) outgoing->GetCanvas()->SetEnabled(false);
    _isBusy = false;
    _currentGameState = incoming;
    DisableShield();
}

void StateManager::LoadPopup(const std::string& name) {
    // Runs before the duplicate check, so the top right group is hidden even when the pop-up is
    // already showing.
    if (StateHome) StateHome->HideTopRightFunctionButton();
    for (const Ref<GameState>& s : _showingPopups) {
        if (s && s->Name() == name) return;
    }
    StartRoutine(OpenRoutine(name));
}

Routine StateManager::OpenRoutine(std::string name) {
    _isBusy = true;
    EnableShield();
    Ref<GameState> popup = FindPopupByName(name);
    popup->gameObject().SetActive(true);
    popup->GetCanvas()->SetEnabled(true);
    popup->OnEnter(true);
    // Listed before the wait, so the back key and ShowingPopups already see a pop-up that is still
    // opening.
    _showingPopups.push_back(popup);
    co_await WaitSeconds{popup->durationIn};
    _isBusy = false;
    DisableShield();
}

// The top right group and the coin count are refreshed at once, before the closing animation and
// even when no pop-up is open.
void StateManager::ExitPopUp() {
    if (StateHome) {
        StateHome->ShowTopRightFunctionButton();
        StateHome->UpdateCoinQuanlity();
    }
    StartRoutine(CloseRoutine());
}

Routine StateManager::CloseRoutine() {
    // Leaves before the shield goes up; otherwise nothing would take it down again.
    if (_showingPopups.empty()) {
        scene().GetLog().Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    Ref<GameState> closing = _showingPopups.back();
    closing->OnExit(true);
    co_await WaitSeconds{closing->durationOut};
    // The pop-up stays listed until its exit has run, so it still receives the back key meanwhile.
    // It is erased by value because another pop-up may have been added on top during the wait.
    std::erase(_showingPopups, closing);
    DisableShield();
}

void StateManager::ExitPopUpAll() { StartRoutine(CloseAllRoutine()); }

Routine StateManager::CloseAllRoutine() {
    if (_showingPopups.empty()) {
        scene().GetLog().Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    Ref<GameState> top = _showingPopups.back();
    for (Ref<GameState>& s : _showingPopups) {
        // Pop-ups beneath the top one vanish immediately; only the top one plays its exit.
        if (s != top && s) s->GetCanvas()->SetEnabled(false);
    }
    top->OnExit(true);
    // Unlike CloseRoutine, the list is emptied before the wait, so ShowingPopups is empty straight
    // away. The copy in top keeps the reference needed after it.
    _showingPopups.clear();
    co_await WaitSeconds{0.4f};
    if (top) top->GetCanvas()->SetEnabled(false);
    DisableShield();
}

// The newest pop-up takes the back key, and the current screen gets it only when no pop-up is
// listed.
void StateManager::Update() {
    if (!scene().GetInput().BackKeyDown()) return;
    if (!_showingPopups.empty()) {
        if (GameState* top = _showingPopups.back().Get()) top->OnKeyBack();
    } else if (GameState* current = _currentGameState.Get()) {
        current->OnKeyBack();
    }
}

// ---- booster selection -------------------------------------------------------------------

void StateBoosterSelection::OnPlayClicked() {
    Count("StateBoosterSelection::OnPlayClicked");
    StateManager::I().ExitPopUpAll();
}

// ---- level controller ----------------------------------------------------------------------

void GameManager::Awake() {}
void GameManager::Update() {}
void GameManager::OnPlayClicked() { Count("GameManager::OnPlayClicked"); }
void GameManager::OnResume() { Count("GameManager::OnResume"); }
void GameManager::OnGameToHome() { Count("GameManager::OnGameToHome"); }
void GameManager::StopAnimHand() { Count("GameManager::StopAnimHand"); }
// The game screen is not part of this binary: its lifecycle is the base one, and only what
// home and pause call of it is counted.
void StateGame::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }
void StateGame::OnExit(bool isAnim) { GameState::OnExit(isAnim); }
// The back key does nothing on this screen.
void StateGame::OnKeyBack() {}
void StateGame::Awake() {}
void StateGame::ResetTutorialPanel() { Count("StateGame::ResetTutorialPanel"); }
void ClockController::_Reset() { Count("ClockController::_Reset"); }

}  // namespace pl

namespace pl {
// Virtuals the booster selection declares, needed by its vtable in this binary.
void StateBoosterSelection::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }
void StateBoosterSelection::OnExit(bool isAnim) { GameState::OnExit(isAnim); }
}  // namespace pl
