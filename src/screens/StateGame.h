#pragma once
// The "Game" screen: the heads-up display over the ball while a level is played.
// Operations the level controller calls are declared here; the layout and the rest of the
// screen grow with the screen itself.
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class UiText;

class StateGame : public GameState {
public:
    Ref<Button> ButtonHint;
    Ref<Button> ButtonFreeze;
    Ref<UiText> TextLevel;
    Ref<UiText> StarQuanlity;
    int StarCount = 0;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;

    void OnPauseClicked();
    void OnHintClicked();
    void OnFreezeTimeClicked();

    void OnStartNewLevel();
    void UpdateBoosterUI();
    void UpdateLevelText();
    void ShowTimeProgress();
    void CheckAndShowBoosterTut();
    void OnMatch(const Vec3& worldPos);
    void AddStarOnClear();
    void OnUsePreboosterTime();
    void UpdateStarQuanlityText();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();

    void PlayTutorialState1();
    void PlayTutorialState2();
    void PlayTutorialState3();
    void TutorialOnDrag();
    void TutorialOnEndDrag();
    void OnEndTutorial();
};

}  // namespace pl
