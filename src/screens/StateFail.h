#pragma once
// The "Fail" pop-up after a lost level (the player declined to continue): restart the same
// level or go home. It pays nothing.
#include "screens/GameState.h"

namespace pl {

class Scene;

class StateFail : public GameState {
public:
    static StateFail& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnRestartClicked();
    void OnHomeClicked();
};

}  // namespace pl
