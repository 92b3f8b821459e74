/*
 * Drives the combo bar through a level fixture in simulated time and reads back its index, label
 * text and fill amount. A match raises the index, fills the bar in 0.1 s and starts a linear drain
 * whose length depends on the new index; an empty bar resets to X1. The pause and resume calls are
 * static and act on the current bar, so the tests call them on the class while matches go through
 * the fixture's instance. Times are counted in frames, sixty to a second.
 */
#include "gameplay/ComboBar.h"

#include <gtest/gtest.h>

#include "gameplay/LevelFixture.h"
#include "platform/Image.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

using namespace pl;
using namespace pl::test;

namespace {

class ComboBarTest : public ::testing::Test {
protected:
    // Starts from a known state, index 1 and an empty bar, whatever the fixture left behind.
    ComboBarTest() { bar().ResetCombo(); }
    ComboBar& bar() { return *f.combo; }
    float fill() const { return f.comboFill->fillAmount; }
    const std::string& label() const { return f.comboLabel->text; }
    // Frames until the bar runs empty and resets; the seconds that took.
    float SecondsToReset(float limit = 20) {
        // The frame cap turns a bar that never resets into a failed comparison instead of an
        // endless loop: with the default limit it gives up after 1200 frames and returns about 20.
        // A bar already at index 1 gives 0.
        int frames = 0;
        while (bar().ComboIndex() != 1 && frames < int(limit * 60)) {
            f.Frames(1);
            ++frames;
        }
        return float(frames) * kPlayFrame;
    }

    LevelFixture f;
};

}  // namespace

TEST(ComboDrain, ShortensWithEveryStepUpToThreeAndAHalfSeconds) {
    // Indexed by the combo index itself, so entry 0 is filler that the loop skips. The steps are a
    // whole second down to 6 s at X6, then half a second down to the floor of 3.5 s at X11.
    const float expected[] = {10, 10, 9, 8, 7, 6, 5.5f, 5, 4.5f, 4, 3.5f, 3.5f, 3.5f};
    for (int index = 1; index <= 12; ++index) EXPECT_FLOAT_EQ(ComboBar::DrainTime(index), expected[index]) << "X" << index;
    EXPECT_FLOAT_EQ(ComboBar::DrainTime(40), 3.5f);
}

TEST_F(ComboBarTest, ResetShowsXOneWithAnEmptyBar) {
    EXPECT_EQ(bar().ComboIndex(), 1);
    EXPECT_EQ(label(), "X1");
    EXPECT_EQ(fill(), 0);
}

TEST_F(ComboBarTest, TheFirstMatchGivesXTwoFillsInATenthAndDrainsInNineSeconds) {
    bar().IncreaseCombo();
    EXPECT_EQ(bar().ComboIndex(), 2);
    EXPECT_EQ(label(), "X2");
    EXPECT_FLOAT_EQ(f.comboLabel->transform().LocalScale().x, 1.3f) << "the label pops";
    // Six frames are the 0.1 s of the fill, so the drain starts from here: 4.5 of its 9 s leave
    // half a bar, and the other 4.5 s bring the reset.
    f.Frames(6);
    EXPECT_NEAR(fill(), 1, 1e-4f);
    EXPECT_NEAR(f.comboLabel->transform().LocalScale().x, 1, 1e-4f);
    f.Seconds(4.5f);
    EXPECT_NEAR(fill(), 0.5f, 0.02f) << "linear drain";
    const float rest = SecondsToReset();
    EXPECT_NEAR(rest, 4.5f, 0.05f);
    EXPECT_EQ(label(), "X1");
    EXPECT_EQ(fill(), 0);

    bar().IncreaseCombo();
    EXPECT_EQ(label(), "X2") << "after a reset the next match starts again at X2";
}

TEST_F(ComboBarTest, TenQuickMatchesReachXElevenWithTheShortestDrain) {
    for (int i = 0; i < 10; ++i) {
        bar().IncreaseCombo();
        // One second is shorter than the shortest drain, so the bar cannot run empty between
        // matches and the index climbs from 1 to 11.
        f.Seconds(1);
    }
    EXPECT_EQ(bar().ComboIndex(), 11);
    EXPECT_EQ(label(), "X11");
    // The last match was a second ago; its drain of 3.5 s began 0.1 s after it.
    EXPECT_NEAR(SecondsToReset(), 3.5f + 0.1f - 1.0f, 0.05f);
}

TEST_F(ComboBarTest, AMatchBehindAPopupRaisesTheMultiplierButLeavesTheBarPaused) {
    f.screens->LoadPopup("TimeUp");
    bar().IncreaseCombo();
    EXPECT_EQ(label(), "X2");
    // Twice the 9 s that a drain at X2 takes, so a bar that was still running would have reset by
    // now.
    f.Seconds(20);
    EXPECT_EQ(bar().ComboIndex(), 2) << "never drains while paused";
    EXPECT_EQ(fill(), 0);

    f.Calls().ClosePopups();
    // Closing the pop-up does not restart the bar by itself in this fixture; the resume does, and
    // the fill held back since the match then plays from its start.
    ComboBar::ResumeCombo();
    f.Seconds(0.1f);
    EXPECT_NEAR(fill(), 1, 1e-4f);
    EXPECT_NEAR(SecondsToReset(), 9, 0.05f);
}

TEST_F(ComboBarTest, PauseAndResumeActOnTheRunningBar) {
    bar().IncreaseCombo();
    f.Seconds(2);
    ComboBar::PauseComboBar();
    const float held = fill();
    f.Seconds(30);
    EXPECT_EQ(fill(), held);
    ComboBar::ResumeCombo();
    // The fill and drain at X2 last 9.1 s together and 2 s had passed before the pause, so 7.1 s
    // remain; the 30 s spent paused do not count.
    EXPECT_NEAR(SecondsToReset(), 9 + 0.1f - 2, 0.1f);
}

TEST_F(ComboBarTest, DelayedResumeWaitsThreeSecondsAndOnlyWithNoPopupOpen) {
    bar().IncreaseCombo();
    f.Seconds(1);
    ComboBar::PauseComboBar();
    const float held = fill();
    ComboBar::ResumeComboBarWithDelay();
    // Just short of the three-second wait; the next 0.3 s carry the total to 3.2 s, past its end.
    f.Seconds(2.9f);
    EXPECT_EQ(fill(), held);
    f.Seconds(0.3f);
    EXPECT_LT(fill(), held) << "draining again";

    ComboBar::PauseComboBar();
    const float held2 = fill();
    ComboBar::ResumeComboBarWithDelay();
    f.screens->LoadPopup("Pause");
    f.Seconds(5);
    EXPECT_EQ(fill(), held2) << "a pop-up opened in the wait keeps it paused";
}

TEST_F(ComboBarTest, AMatchDuringTheDelayedResumeRestartsTheBarAndDropsTheResume) {
    bar().IncreaseCombo();
    ComboBar::PauseComboBar();
    ComboBar::ResumeComboBarWithDelay();
    f.Seconds(1);
    f.screens->LoadPopup("Pause");
    bar().IncreaseCombo();  // behind the pop-up: raised and paused
    f.Calls().ClosePopups();
    f.Seconds(4);  // past the three seconds of the dropped resume
    EXPECT_EQ(bar().ComboIndex(), 3);
    EXPECT_EQ(fill(), 0) << "the dropped resume did not restart it";
    EXPECT_FALSE(f.scene->Tweens().IsTweening(ComboBar::ComboBarDelayTweenID));
}

TEST_F(ComboBarTest, TheEndOfALevelCountsTheLabelDownWhileTheIndexKeeps) {
    // Four matches in a row without a frame between them take the index from 1 to 5.
    for (int i = 0; i < 4; ++i) bar().IncreaseCombo();
    f.Seconds(0.5f);
    const float before = fill();
    bar().OnLevelComplete();
    ComboBar::PauseComboBar();  // the end-of-level tweens carry no id and are not held
    f.Seconds(0.3f);
    EXPECT_EQ(label(), "X5");
    EXPECT_FLOAT_EQ(fill(), before) << "the drain was stopped; the empty-out waits 0.3 s";
    // Nine more frames make 0.45 s since the level ended, 0.15 s into the countdown, so the number
    // must lie strictly between 5 and 1. The "X" is cut off before parsing.
    f.Frames(9);
    const int mid = std::stoi(label().substr(1));
    EXPECT_GT(mid, 1);
    EXPECT_LT(mid, 5) << "whole numbers on the way down";
    f.Seconds(0.3f);
    EXPECT_EQ(label(), "X1");
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(bar().ComboIndex(), 5);
    f.Seconds(10);
    EXPECT_EQ(bar().ComboIndex(), 5) << "the stopped drain never resets it";
}

TEST_F(ComboBarTest, PauseAndResumeOfAnIdleBarDoNothing) {
    ComboBar::PauseComboBar();
    ComboBar::ResumeCombo();
    ComboBar::ResumeComboBarWithDelay();
    f.Seconds(4);
    EXPECT_EQ(bar().ComboIndex(), 1);
    EXPECT_EQ(label(), "X1");
    EXPECT_EQ(fill(), 0);
    // An idle bar must not leave even a waiting delay tween behind.
    EXPECT_EQ(f.scene->Tweens().ActiveCount(), 0);
}
