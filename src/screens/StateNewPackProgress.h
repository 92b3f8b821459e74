#pragma once
// The "NewPackProgress" pop-up, opened after a win while an object pack is being unlocked.
// The pack's progress and its unlock arrive with the pack controller; for now OK goes on
// to "Clear" as the end of a level does.
#include "screens/GameState.h"

namespace pl {

class Scene;

class StateNewPackProgress : public GameState {
public:
    static StateNewPackProgress& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnOkClicked();
};

}  // namespace pl
