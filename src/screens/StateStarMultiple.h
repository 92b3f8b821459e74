#pragma once
// The "StarMultiple" pop-up, after every won level from index 2 on: the level's stars and
// an indicator sweeping over the slots x2 x3 x4 x5 x4 x3 x2. The plain claim adds the stars
// to the star chest as they are; the video claim multiplies them by the slot under the
// indicator when the button was pressed. Either way the after-win router runs next.
//
// States: sweeping (from opening) -> paused (video requested) -> sweeping again (video
// failed) or rewarding (stars fly and count, then close) -> closed. A plain claim goes
// from sweeping straight to closed. Every opening restarts the sweep at the left end.
#include <string>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class Prefab;
class RectTransform;
class Scene;
class UiText;

class StateStarMultiple : public GameState {
public:
    static constexpr const char* kIndicatorTween = "Indicator";

    Ref<Button> ButtonMultiple;
    Ref<Button> ButtonClaim;
    Ref<UiText> TextMultiple;
    Ref<UiText> TextStarQuanlity;
    Ref<RectTransform> Indicator;
    // The slot row runs from -Limit.y to +Limit.y in the indicator's anchored x; the slot
    // artwork is laid out on the same bounds as MultiplierForFraction.
    Vec2 Limit{-310, 310};
    // The sweep, from x to y: inside the row, reaching into both outer x2 slots.
    Vec2 MoveLimit{-267, 267};
    const Prefab* StarPrefab = nullptr;
    Ref<RectTransform> StarTargetl;

    static StateStarMultiple& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { GameState::OnKeyBack(); }

    void OnClaimClicked();
    void OnMultipleClaimClicked();
    // The slot under the indicator, 2 to 5 (logs the fraction).
    int MultipleIndex();
    void DecideWhereToGo();
    Routine AfterMultiple(int m);

    // The slot table over the fraction f of the row, 0 at its left end, 1 at its right.
    // Each bound belongs to the slot on its left.
    static int MultiplierForFraction(float f);
    // f = (x + limitY) / (2 limitY).
    static float FractionAt(float x, float limitY);

    // The stars earned in the level: the game screen's count, never changed here.
    static int StarsOfLevel();

protected:
    void Update() override;

private:
    // What the count-up label shows `elapsed` seconds into 0.3 s: truncated toward zero.
    static int CountUpValue(int from, int to, float fraction);
};

}  // namespace pl
