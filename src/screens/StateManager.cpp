/*
 * Switches between full screens and keeps the stack of pop-ups over them, each change being a
 * timed routine. A routine raises the touch shield, starts the enter or exit, waits, then settles
 * the shared state and lowers the shield. Switching a screen and opening a pop-up also set
 * _isBusy, which makes LoadState refuse and LoadStateWhenFree wait. _showingPopups is kept in
 * opening order, so its back is the top pop-up: the next to close and the first to get the back
 * key. Init sets the starting screen and has to run first.
 */
#include "screens/StateManager.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateTimeUp.h"

namespace pl {

namespace {

// The screen switch hands over after this long; the outgoing screen's exit runs on past it
// under the incoming one.
constexpr float kSwitchSeconds = 0.3f;
// ExitPopUpAll hides the top pop-up after this long, whatever its own exit time.
constexpr float kCloseAllSeconds = 0.4f;

// Destroyed entries are skipped; if two share a name, the first in the list wins. Gives null when
// nothing matches.
GameState* FindByName(const std::vector<Ref<GameState>>& list, std::string_view name) {
    for (const Ref<GameState>& ref : list) {
        if (GameState* s = ref.Get(); s && s->Name() == name) return s;
    }
    return nullptr;
}

void SetCanvas(GameState& state, bool on) {
    if (Canvas* c = state.GetCanvas()) c->SetEnabled(on);
}

}  // namespace

void StateManager::Init() {
    PL_ASSERT(StateHome && "StateManager::Init needs the StateHome reference: build the screens with ScreensBuilder.");
    // Every screen and pop-up is initialised and has its canvas off before home enters, so home
    // comes up alone.
    for (const auto* list : {&states, &popups}) {
        for (const Ref<GameState>& ref : *list) {
            GameState* s = ref.Get();
            PL_ASSERT(s && "A screen in StateManager's lists was destroyed before Init.");
            s->Init();
            SetCanvas(*s, false);
        }
    }
    _showingPopups.clear();
    _isBusy = false;
    _currentGameState = Ref<GameState>(StateHome.Get());
    SetCanvas(*StateHome, true);
    StateHome->OnEnter(false);
    DisableShield();
}

GameState* StateManager::FindStateByName(std::string_view name) const {
    return FindByName(states, name);
}

GameState* StateManager::FindPopupByName(std::string_view name) const {
    return FindByName(popups, name);
}

std::string StateManager::CurrentStateName() const {
    const GameState* current = _currentGameState.Get();
    return current ? current->Name() : std::string();
}

void StateManager::EnableShield() {
    if (TouchCatcher* shield = Shield.Get()) shield->raycastTarget = true;
}

void StateManager::DisableShield() {
    if (TouchCatcher* shield = Shield.Get()) shield->raycastTarget = false;
}

bool StateManager::IsShieldOn() const {
    const TouchCatcher* shield = Shield.Get();
    return shield && shield->raycastTarget;
}

std::vector<GameState*> StateManager::ShowingPopups() const {
    std::vector<GameState*> out;
    for (const Ref<GameState>& ref : _showingPopups) {
        if (GameState* s = ref.Get()) out.push_back(s);
    }
    return out;
}

void StateManager::ShowTopRightGroups() {
    // The pl:: is needed: inside this class StateGame and StateHome name the members, which hide
    // the classes.
    if (pl::StateGame* game = StateGame.Get()) game->ShowTopRightFunctionButton();
    if (pl::StateHome* home = StateHome.Get()) home->ShowTopRightFunctionButton();
}

void StateManager::HideTopRightGroups() {
    if (pl::StateGame* game = StateGame.Get()) game->HideTopRightFunctionButton();
    if (pl::StateHome* home = StateHome.Get()) home->HideTopRightFunctionButton();
}

// Puts the pop-up one above the highest open canvas, or at kPopupSortingBase when none is open,
// capped just below the shield so that the shield still covers it. With open pop-ups at base and
// base + 1, the new one gets base + 2. OpenRoutine calls this before adding the pop-up to the
// list, so its own old order is not counted.
void StateManager::RaiseAboveOpenPopups(GameState& popup) {
    Canvas* canvas = popup.GetCanvas();
    if (!canvas) return;
    int order = kPopupSortingBase;
    for (const Ref<GameState>& ref : _showingPopups) {
        if (const GameState* open = ref.Get(); open && open->GetCanvas()) {
            order = std::max(order, open->GetCanvas()->sortingOrder + 1);
        }
    }
    canvas->sortingOrder = std::min(order, kShieldSortingOrder - 1);
}

// --- Screens --------------------------------------------------------------------------

void StateManager::LoadState(const std::string& name) {
    // A request made while busy is dropped, not queued; LoadStateWhenFree is the call that waits.
    if (_isBusy) return;
    if (CurrentStateName() == name) {
        scene().GetLog().Error(name);
        return;
    }
    StartRoutine(SwitchRoutine(name));
}

Routine StateManager::SwitchRoutine(std::string name) {
    GameState* incoming = FindStateByName(name);
    PL_ASSERT(incoming && "LoadState got a name that is no screen: only \"Home\" and \"Game\" are screens.");
    _isBusy = true;
    EnableShield();
    Ref<GameState> outgoing = _currentGameState;
    Ref<GameState> next(incoming);
    SetCanvas(*incoming, true);
    // The game screen comes in without the scale pop: the ball is what the player looks at.
    incoming->OnEnter(name != "Game");
    if (GameState* out = outgoing.Get()) out->OnExit(true);

    co_await WaitSeconds{kSwitchSeconds};

    // The reference is read again after the wait, as the outgoing screen may have been destroyed
    // meanwhile.
    if (GameState* out = outgoing.Get()) SetCanvas(*out, false);
    _isBusy = false;
    // Until this line CurrentStateName still gives the outgoing screen, and the back key still
    // goes to it.
    _currentGameState = next;
    DisableShield();
}

void StateManager::LoadStateWhenFree(const std::string& name, std::function<void()> then) {
    StartRoutine(WhenFreeRoutine(name, std::move(then)));
}

// Both arguments are held by value because they are used after the wait, when the caller's own may
// be gone.
Routine StateManager::WhenFreeRoutine(std::string name, std::function<void()> then) {
    // Waits at least one frame even when nothing is busy. The callback runs right after the
    // request, not at the end of the switch, and also when LoadState turns the name down as
    // already current.
    do {
        co_await WaitFrame{};
    } while (_isBusy);
    LoadState(name);
    if (then) then();
}

// --- Pop-ups ----------------------------------------------------------------------------

void StateManager::LoadPopup(const std::string& name) {
    // This happens even when the pop-up is already open, in which case nothing else is done.
    HideTopRightGroups();
    for (const Ref<GameState>& ref : _showingPopups) {
        if (const GameState* open = ref.Get(); open && open->Name() == name) return;
    }
    StartRoutine(OpenRoutine(name));
}

Routine StateManager::OpenRoutine(std::string name) {
    GameState* popup = FindPopupByName(name);
    PL_ASSERT(popup && "LoadPopup got a name that is no pop-up: use one of the pop-up names of the screen table.");
    _isBusy = true;
    EnableShield();
    popup->gameObject().SetActive(true);
    RaiseAboveOpenPopups(*popup);
    SetCanvas(*popup, true);
    popup->OnEnter(true);
    // Added at the back, which makes it the pop-up that ExitPopUp closes and the back key reaches.
    _showingPopups.emplace_back(popup);

    co_await WaitSeconds{popup->durationIn};

    _isBusy = false;
    DisableShield();
}

void StateManager::ExitPopUp() {
    ShowTopRightGroups();
    if (pl::StateHome* home = StateHome.Get()) home->UpdateCoinQuanlity();
    if (pl::StateTimeUp* timeUp = StateTimeUp.Get()) timeUp->UpdateCoinText();
    StartRoutine(CloseRoutine());
}

Routine StateManager::CloseRoutine() {
    std::erase_if(_showingPopups, [](const Ref<GameState>& r) { return !r; });
    if (_showingPopups.empty()) {
        scene().GetLog().Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    Ref<GameState> closing = _showingPopups.back();
    closing->OnExit(true);
    const float wait = closing->durationOut;

    // The closing pop-up stays listed during its exit, so one opened meanwhile is still sorted
    // above it.
    co_await WaitSeconds{wait};

    // By identity: pop-ups opened or closed meanwhile have moved the others in the list.
    std::erase(_showingPopups, closing);
    DisableShield();
}

void StateManager::ExitPopUpAll() {
    if (pl::StateGame* game = StateGame.Get()) game->ShowTopRightFunctionButton();
    StartRoutine(CloseAllRoutine());
}

Routine StateManager::CloseAllRoutine() {
    std::erase_if(_showingPopups, [](const Ref<GameState>& r) { return !r; });
    if (_showingPopups.empty()) {
        scene().GetLog().Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    Ref<GameState> top = _showingPopups.back();
    for (const Ref<GameState>& ref : _showingPopups) {
        // Only the top pop-up plays its exit; those beneath it disappear at once.
        if (!(ref == top)) SetCanvas(*ref, false);
    }
    top->OnExit(true);
    // Emptied before the wait, so finding the top pop-up in the list afterwards can only mean that
    // it was opened again.
    _showingPopups.clear();

    co_await WaitSeconds{kCloseAllSeconds};

    // Reopened meanwhile: the new opening owns its canvas now.
    if (GameState* t = top.Get();
        t && std::find(_showingPopups.begin(), _showingPopups.end(), top) == _showingPopups.end()) {
        SetCanvas(*t, false);
    }
    DisableShield();
}

// --- Back key ---------------------------------------------------------------------------

void StateManager::Update() {
    if (!scene().GetInput().BackKeyDown()) return;
    // Destroyed pop-ups are dropped first so that back() is a live one; the current screen gets
    // the key only when no pop-up is left.
    std::erase_if(_showingPopups, [](const Ref<GameState>& r) { return !r; });
    if (!_showingPopups.empty()) {
        _showingPopups.back()->OnKeyBack();
    } else if (GameState* current = _currentGameState.Get()) {
        current->OnKeyBack();
    }
}

}  // namespace pl
