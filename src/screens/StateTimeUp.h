#pragma once
// The "TimeUp" pop-up: opened when the clock runs out or the tray is full. It offers the
// decline: the first press shows the stars about to be lost, the second (or the first, with
// no stars) closes it and opens "Fail". The continues are not offered (docs/gaps.md).
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Scene;
class UiText;

class StateTimeUp : public GameState {
public:
    // Why the pop-up opens: true when the clock ended the level, false when the tray did.
    // Set by the opener just before LoadPopup("TimeUp"). Kept in the current scene (not
    // process-wide) so tests start clean.
    static bool IsTimeUp();
    static void SetIsTimeUp(bool value);

    // The decline is held back this long after opening, so a tap meant for the level does
    // not lose it.
    static constexpr float kDeclineDelay = 2.0f;

    Ref<GameObject> TimeUpPart, NoMovePart;
    Ref<CanvasGroup> NoThanksCanvasgroup;
    Ref<Button> ButtonNoThanks;
    Ref<RectTransform> SadStarparent;
    float SadStarParentHeight = 150;
    Ref<UiText> SadStarQuantity;
    Ref<UiText> SadStarLost;  // "star lost" or "stars lost", after the count
    Ref<GameObject> SadStarContent;
    Ref<UiText> CoinValue;
    Ref<RectTransform> Coin;

    static StateTimeUp& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnNoThanksClicked();
    // The coin balance; refreshed on every pop-up closing (a shop may have closed over it).
    void UpdateCoinText();

private:
    void SetDeclineTouchable(bool on);

    struct Shared {
        bool isTimeUp = false;
    };
    static Shared& SharedState();
};

}  // namespace pl
