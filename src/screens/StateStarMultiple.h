#pragma once
// The "StarMultiple" pop-up after a won level from the third on: the level's stars go to the
// star chest. For now it has the plain claim only; the multiplier row that a rewarded video
// pays arrives with the video service.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class Scene;
class UiText;

class StateStarMultiple : public GameState {
public:
    Ref<UiText> StarText;
    Ref<Button> ButtonClaim;

    static StateStarMultiple& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    // Adds the stars to the star chest, counts the claim and goes on to "Clear".
    void OnClaimClicked();
    // Where a won level goes next. The pack progress step comes with the pack controller;
    // until then every win goes to "Clear".
    void DecideWhereToGo();
};

}  // namespace pl
