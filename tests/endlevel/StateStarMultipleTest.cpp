/*
 * Checks the pop-up that offers to multiply the stars of a win, from the slot table to the claims.
 * The table tests call its static functions without a scene: a position becomes a fraction of the
 * row, and the fraction picks a multiplier. The fixture tests open the pop-up, follow the sweeping
 * indicator and its caption, then press the buttons and look at the chest progress, the claim
 * count and the pop-up that comes next.
 */
#include "screens/StateStarMultiple.h"

#include <cmath>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "endlevel/EndLevelFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

struct FractionCase {
    float f;
    int multiplier;
};

// Every bound belongs to the slot on its left; the next float above it to the slot on its
// right.
TEST(StarMultipleSlotTable, FractionsAndTheirBounds) {
    // Six bounds part seven slots, whose multipliers run 2, 3, 4, 5, 4, 3, 2. left[i] and right[i]
    // are the slots on either side of bounds[i].
    const float bounds[] = {0.12116317f, 0.24717286f, 0.40387723f, 0.5961228f, 0.7528271f, 0.8788368f};
    const int left[] = {2, 3, 4, 5, 4, 3};
    const int right[] = {3, 4, 5, 4, 3, 2};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StateStarMultiple::MultiplierForFraction(bounds[i]), left[i]);
        // Steps by the smallest possible amount, so a comparison that puts the bound itself in the
        // wrong slot is caught: 0.12116317 gives 2 and the very next float gives 3.
        EXPECT_EQ(StateStarMultiple::MultiplierForFraction(std::nextafter(bounds[i], 1.0f)), right[i]);
    }
    // Fractions outside 0 to 1 fall into the end slots: -0.2 and 1.3 both give 2, as 0 and 1 do.
    const FractionCase cases[] = {{0, 2}, {0.069f, 2}, {0.5f, 5}, {0.931f, 2}, {1, 2}, {-0.2f, 2}, {1.3f, 2}};
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(StateStarMultiple::MultiplierForFraction(c.f), c.multiplier);
    }
}

TEST(StarMultipleSlotTable, IndicatorPositionsOverTheDefaultRow) {
    // Here f holds an indicator position, not a fraction. 59 still gives 5 and 100 gives 4, so the
    // bound between those slots must lie between these two positions.
    const FractionCase cases[] = {{-267, 2}, {-240, 2}, {-200, 3}, {-100, 4}, {0, 5}, {59, 5}, {100, 4}, {200, 3}, {267, 2}};
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(StateStarMultiple::MultiplierForFraction(StateStarMultiple::FractionAt(c.f, 310)), c.multiplier);
    }
}

class StateStarMultipleTest : public EndLevelFixture {
protected:
    void Open() {
        manager->LoadPopup("StarMultiple");
        Tick(0.5f);
    }
    float IndicatorX() const { return multiple->Indicator->anchoredPosition.x; }
};

TEST_F(StateStarMultipleTest, OpeningShowsTheStarsAndSweepsFromTheLeftEnd) {
    SetStars(17);
    manager->LoadPopup("StarMultiple");
    // Read before any frame has run, so opening itself must place the indicator at the left end.
    EXPECT_FLOAT_EQ(IndicatorX(), -267);
    EXPECT_EQ(multiple->TextStarQuanlity->text, "17");
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Sound -008"});
    // One second carries the indicator from -267 to 267 and the next one brings it back, so a full
    // sweep takes two.
    scene.AdvanceSeconds(1.0f);
    EXPECT_NEAR(IndicatorX(), 267, 1.0f);
    scene.AdvanceSeconds(1.0f);
    EXPECT_NEAR(IndicatorX(), -267, 1.0f);
}

TEST_F(StateStarMultipleTest, CaptionFollowsTheIndicatorAndTheVideoButtonIsGreyedWithoutAVideo) {
    Open();
    // With the sweep running, the next frame would move the indicator away from the position the
    // test sets by hand.
    scene.Tweens().Pause(StateStarMultiple::kIndicatorTween);
    multiple->Indicator->anchoredPosition.x = 0;
    // The caption is refreshed by a frame, not by the assignment: position 0 then reads x5, and
    // -200 further down reads x3.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(multiple->TextMultiple->text, "CLAIM x5");
    EXPECT_EQ(multiple->MultipleIndex(), 5);
    EXPECT_FALSE(multiple->ButtonMultiple->interactable);
    EXPECT_EQ(multiple->ButtonMultiple->gameObject().GetComponent<Image>()->sprite, "button_grey");
    multiple->Indicator->anchoredPosition.x = -200;
    scene.Tick(1.0f / 60);
    EXPECT_EQ(multiple->TextMultiple->text, "CLAIM x3");
}

TEST_F(StateStarMultipleTest, PlainClaimAddsTheStarsCountsAndRoutesToClear) {
    GameData::SetInt("totalPack", 31);  // no pack left: the router goes straight to "Clear"
    WinLevel(5);
    GameData::IncreaseStarChestProgress(990);
    SetStars(7);
    Open();
    Click(*multiple->ButtonClaim);
    // 990 already in the chest plus the 7 stars of this win.
    EXPECT_EQ(GameData::GetStarChestProgress(), 997);
    // One more than the 3 that stand when no claim is made, as the test of the greyed button
    // shows.
    EXPECT_EQ(GameData::GetStarMultipleCount(), 4);
    EXPECT_EQ(Top(), "Clear");
    Tick(0.5f);
    // "Clear" is already on top right after the press, but the claimed pop-up needs this time to
    // close and leave the list.
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Clear"});
}

TEST_F(StateStarMultipleTest, PlainClaimOfZeroStarsAddsNothing) {
    GameData::SetInt("totalPack", 31);
    GameData::IncreaseStarChestProgress(40);
    SetStars(0);
    Open();
    Click(*multiple->ButtonClaim);
    EXPECT_EQ(GameData::GetStarChestProgress(), 40);
}

TEST_F(StateStarMultipleTest, WithoutAVideoTheGreyedVideoButtonTakesNoPressAndGrantsNothing) {
    GameData::IncreaseStarChestProgress(100);
    SetStars(9);
    Open();
    ASSERT_FALSE(multiple->ButtonMultiple->interactable);
    // Drops the sounds of the opening, so that the decline sound can only come from the press
    // below.
    audio.ClearPlayed();
    Click(*multiple->ButtonMultiple);
    EXPECT_TRUE(WasPlayed(audio, "ui_decline")) << "the finger found the greyed button";
    EXPECT_EQ(GameData::GetStarChestProgress(), 100);
    EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
    EXPECT_EQ(Top(), "StarMultiple");
    EXPECT_FALSE(manager->IsShieldOn());
    const float before = IndicatorX();
    Tick(0.2f);
    EXPECT_NE(IndicatorX(), before) << "the sweep goes on: nothing asked for a video";
    EXPECT_EQ(Events().Count(AnalyticsEventLog::kGeneral, "ua_claim_star_video_2"), 0);
    Click(*multiple->ButtonClaim);
    EXPECT_EQ(GameData::GetStarChestProgress(), 109) << "the plain claim is still the way on";
}

TEST_F(StateStarMultipleTest, RouterOpensPackProgressWhenTheWinCompletesAPack) {
    WinLevel(2);
    GameData::SetInt("totalPack", 1);                // the next pack needs 3 wins
    // The stored progress does not include the win being claimed: 2 + 1 reaches the 3 needed, so
    // the router picks the pack pop-up over "Clear".
    GameData::SetInt("levelProgressUnlockPack", 2);  // this win is the third
    Open();
    Click(*multiple->ButtonClaim);
    EXPECT_EQ(Top(), "NewPackProgress");
}

TEST_F(StateStarMultipleTest, BackKeyLeavesThePopUpOpen) {
    Open();
    PressBack();
    Tick(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StarMultiple"});
}

}  // namespace
