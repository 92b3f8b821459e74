#pragma once
// The "TimeUp" pop-up: opened when the clock runs out or the tray is full, it offers a
// continue before the level is lost.
//
//   two options (FreePart)  the video continue beside the coin continue; with the daily
//                           rule, only while today's free video continue is unused and a
//                           video is loaded at the moment the pop-up opens
//   one option (CoinPart)   the coin continue, with the video-coin button under it
//
// The coin continue pays `coinToContinue` (remote) and counts the balance down before the
// level goes on; without enough coins it opens the coin shop on top, and the balance is
// rewritten when that closes. The video coins share the shop's ten a day. The decline is
// held back for 2 s; its first press shows the stars about to be lost ("sad stars"), the
// second (or the first, with no stars) opens "Fail".
#include <span>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CanvasGroup;
class CoinPart;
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

    static constexpr const char* FREE_CONTINUE = "dailyFree";
    // The decline is held back this long after opening, so a tap meant for the level does
    // not lose it.
    static constexpr float kDeclineDelay = 2.0f;
    static constexpr int kVideoCoins = 10;
    static constexpr int kTimeUpMilestones[] = {5, 7, 9, 10, 12, 15, 17, 18, 20, 22, 25};
    static constexpr int kContinueMilestones[] = {2, 4, 6, 8, 10};

    Ref<GameObject> TimeUpPart, NoMovePart;
    Ref<GameObject> FreePart, CoinPart;
    Ref<Button> VideoContinue, ButtonCoinContinue, ButtonCoinContinueWide;
    std::vector<Ref<UiText>> TextCoinToContinues;
    Ref<GameObject> DailyFreeLabel;
    Ref<CanvasGroup> NoThanksCanvasgroup;
    Ref<Button> ButtonNoThanks;
    Ref<RectTransform> SadStarparent;
    float SadStarParentHeight = 150;
    Ref<UiText> SadStarQuantity;
    Ref<UiText> SadStarLost;  // "star lost" or "stars lost", after the count
    Ref<GameObject> SadStarContent;
    Ref<RectTransform> BackgroundRectTransform;
    Vec2 TimeUpPartSizedeltaFull{880, 1080}, FullPos{0, -40};
    Vec2 TimeUpPartSizedeltaNotFull{880, 1240}, NotFullPos{0, -40};
    Ref<UiText> CoinValue;
    Ref<RectTransform> Coin;
    Ref<pl::CoinPart> CoinCounter;
    Ref<Button> VideoReward;
    Ref<UiText> VideoCoinCount;
    Ref<UiText> VideoTimeText;
    Ref<GameObject> ActivePart, InactivePart;

    static StateTimeUp& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnVideoRewardClicked();
    void OnCoinClicked();
    void OnVideoClicked();
    void OnNoThanksClicked();
    // Counts a continue ("ContinueCount" and its milestones).
    void OnContinue();
    // The coin balance; refreshed on every pop-up closing (a shop may have closed over it).
    void UpdateCoinText();
    // The video coins' flight of `volume` coins already credited.
    void DoAnimIncreaseGem(int volume);

    // The layout chosen by the last opening.
    bool TwoOptions() const { return twoOptions_; }

protected:
    void Update() override;

private:
    void SetDeclineTouchable(bool on);
    void ShowLayout(bool twoOptions);
    // Closes the pop-up and hands the level back; the end of both continues.
    void ContinueLevel();

    bool twoOptions_ = false;

    struct Shared {
        bool isTimeUp = false;
    };
    static Shared& SharedState();
};

}  // namespace pl
