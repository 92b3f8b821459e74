#pragma once
// The "Rating" pop-up, offered after a cleared level in place of the clear pop-up's way on:
// rate (store page) or close, and either way on to the next level. The back key does
// nothing here.
#include "screens/GameState.h"

namespace pl {

class Scene;

class StateRating : public GameState {
public:
    // Builds "Rating" with its canvas (above the screens) and every widget, wired.
    static StateRating& Create(Scene& scene);

    void OnEnter(bool isAnim) override { GameState::OnEnter(isAnim); }
    void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override {}

    void OnRateClicked();
    void OnCloseClicked();
};

}  // namespace pl
