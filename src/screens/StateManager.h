#pragma once
// Switches the current screen ("Home" or "Game"), opens and closes pop-ups by name with
// their animations, keeps the input shield up during every transition, and routes the
// back key to whatever is on top.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace pl {

class GameState;
class TouchCatcher;
class StateShop;
class StateGame;
class StateHome;
class StateTimeUp;
class StateBoosterSelection;

class StateManager : public SingletonMono<StateManager> {
public:
    // Canvas orders: screens at 0, pop-ups from kPopupSortingBase up (each one opened goes
    // above the pop-ups already open, so a pop-up opened over another is always on top),
    // the shield above everything.
    static constexpr int kPopupSortingBase = 100;
    static constexpr int kShieldSortingOrder = 1000;

    std::vector<Ref<GameState>> states;
    std::vector<Ref<GameState>> popups;
    Ref<TouchCatcher> Shield;
    Ref<pl::StateShop> StateShop;
    Ref<pl::StateGame> StateGame;
    Ref<pl::StateHome> StateHome;
    Ref<pl::StateTimeUp> StateTimeUp;
    Ref<pl::StateBoosterSelection> StateBoosterSelection;

    // Start-up, once every screen exists: Init and hide every screen, enter "Home".
    void Init();

    void LoadState(const std::string& name);
    // LoadState on a later frame, once no switch or opening is running, then `then`. The way
    // home from a pop-up: a back key pressed while the pause pop-up is still opening would
    // otherwise close it and have its LoadState refused, leaving the level paused under
    // no pop-up. Counts frames, not game time, so it also runs while the time scale is 0.
    void LoadStateWhenFree(const std::string& name, std::function<void()> then = {});
    void LoadPopup(const std::string& name);
    void ExitPopUp();
    void ExitPopUpAll();
    GameState* FindStateByName(std::string_view name) const;
    GameState* FindPopupByName(std::string_view name) const;
    std::string CurrentStateName() const;
    void EnableShield();
    void DisableShield();
    bool IsShieldOn() const;
    bool IsBusy() const { return _isBusy; }
    std::vector<GameState*> ShowingPopups() const;

protected:
    void Update() override;

private:
    void ShowTopRightGroups();
    void HideTopRightGroups();
    void RaiseAboveOpenPopups(GameState& popup);

    Routine SwitchRoutine(std::string name);
    Routine OpenRoutine(std::string name);
    Routine CloseRoutine();
    Routine CloseAllRoutine();
    Routine WhenFreeRoutine(std::string name, std::function<void()> then);

    Ref<GameState> _currentGameState;
    bool _isBusy = false;
    std::vector<Ref<GameState>> _showingPopups;
};

}  // namespace pl
