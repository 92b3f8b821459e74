#pragma once
// The "OpenChest" pop-up for the level chest and the star chest of the home screen. The
// home screen has already emptied the chest when this opens; the pop-up squashes the
// closed chest, springs it open, reveals a reward drawn on entry and pays it at Claim,
// which is the only way out (the back key does nothing here).
//
// Timeline from entry: 0.5 s the squash (game time), 0.65 s "Decide", the open chest and
// the reward row growing in, 1 s the Claim button fading in (both real time).
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class UiText;

class StateOpenChest : public GameState {
public:
    Ref<CanvasGroup> ButtonClaimCvg;
    Ref<Button> ButtonClaim;
    Ref<Image> ImageChest;
    Ref<UiText> Title;
    std::string LevelChestClose = "icon_chest_level_closed";
    std::string LevelChestOpen = "icon_chest_level_open";
    std::string StarChestClose = "icon_chest_star_closed";
    std::string StarChestOpen = "icon_chest_star_open";
    // The reward row: its fade group sits on the rect that is sized per case.
    Ref<CanvasGroup> CanvasGroupReward;
    Ref<UiText> TextCoinQuanlity, TextHintQuanlity, TextFreezeQuanlity;

    // This opening's reward, drawn on entry.
    int coinReward = 0;
    int caseIndex = 1;

    static constexpr int kMinCoins = 6;
    static constexpr int kMaxCoins = 19;
    static constexpr float kRowHeight = 100;
    static constexpr float kWideRow = 790;
    static constexpr float kNarrowRow = 570;

    // Set by the home screen before it opens the pop-up; kept in the current scene.
    static bool IsStarChest();
    static void SetIsStarChest(bool value);

    static StateOpenChest& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { GameState::OnKeyBack(); }
    void OnClaimClick();

    // Whether this opening's reward has been paid.
    bool Claimed() const { return claimed_; }

private:
    void DrawReward();
    // The shown items side by side across the row.
    void PlaceRewardItems(float rowWidth);

    bool claimed_ = false;

    struct Shared {
        bool isStarChest = false;
    };
    static Shared& SharedState();
};

}  // namespace pl
