#pragma once
// The "NewPack" pop-up that presents a newly unlocked object pack. OK closes it and opens
// "Clear" without the pack part (the pack was just shown). The pack's objects arrive with
// the pack controller.
#include "screens/GameState.h"

namespace pl {

class Scene;

class StateNewPack : public GameState {
public:
    static StateNewPack& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnOkClicked();
};

}  // namespace pl
