#pragma once
// The "Home" screen.
#include "screens/GameState.h"

namespace pl {

class StateHome : public GameState {
public:
    void OnPlayClicked();
    void BackgroundOnPlay();
    void UpdateCoinQuanlity();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();
};

}  // namespace pl
