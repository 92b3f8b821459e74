#pragma once
// Switches the current screen ("Home" or "Game"), opens and closes pop-ups by name with
// their animations, keeps the input shield up during every transition, and routes the
// back key to whatever is on top.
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
    Routine SwitchRoutine(std::string name);
    Routine OpenRoutine(std::string name);
    Routine CloseRoutine();
    Routine CloseAllRoutine();

    Ref<GameState> _currentGameState;
    bool _isBusy = false;
    std::vector<Ref<GameState>> _showingPopups;
};

}  // namespace pl
