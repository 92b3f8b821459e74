#pragma once
// The "Fail" pop-up: shown when the player declines to continue a lost level. It pays
// nothing; it offers the same level again or the way home. A loss does not advance
// "level", so Restart replays the level just lost.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class Scene;

class StateFail : public GameState {
public:
    Ref<Button> ButtonRestart;
    Ref<Button> ButtonHome;

    // Builds the root "Fail" with its canvas, panel and buttons, and the component.
    static StateFail& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    // The back key does nothing while the player decides.
    void OnKeyBack() override { GameState::OnKeyBack(); }

    void OnRestartClicked();
    void OnHomeClicked();
};

}  // namespace pl
