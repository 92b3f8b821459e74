/*
 * Checks the level clock: its label, the countdown with its ticking sound, the hand-over at zero,
 * freezing, added time and the drain into stars after a win. The ClockTest fixture starts a level
 * and pauses the controller, so a test moves the clock by calling _Update itself; tests that
 * resume the controller let it do the ticking instead. Frames must still run beside those
 * hand-made ticks, because fades and sounds advance with the scene and not with the clock. Results
 * are read from the label, the sounds, the recorded calls and the logged events.
 */
#include "gameplay/ClockController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"

using namespace pl;
using namespace pl::test;

namespace {

struct LabelCase {
    float seconds;
    const char* shown;
};

class ClockTest : public ::testing::Test {
protected:
    // Level 3 started; the controller's own ticks stay off (paused, touch locked) unless a
    // test turns them on, so that Tick() is the only thing moving the clock.
    ClockTest() { StartPaused(f, 3); }
    // Takes the level as a parameter so that a test can also prepare fresh fixtures of its own, as
    // the star test does for each of its cases.
    static void StartPaused(LevelFixture& level, int n) {
        level.StartLevel(n);
        level.gm->OnPause();
    }
    ClockController& clock() { return *f.clock; }
    // Ticks the clock the way the controller does, one frame of dt at a time.
    void Tick(float seconds, float dt = kPlayFrame) {
        // The small margin absorbs rounding in the summed t; without it a sum just short of the
        // target would add one frame too many.
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            clock()._Update(dt);
            f.Frames(1, dt);
        }
    }

    LevelFixture f;
};

}  // namespace

TEST(ClockFormat, ShowsMinutesAndSecondsOfTheTimeTakenToTheMillisecond) {
    // The time is rounded to milliseconds and then cut to whole seconds: 59.9994 becomes 59.999
    // and shows 00:59, while 59.9996 becomes 60.000 and shows 01:00. A minus sign is dropped, so
    // -7.5 shows 00:07. Whole hours are dropped too: 3660 s is 1 h 1 min and shows 01:00.
    const LabelCase cases[] = {
        {125.4f, "02:05"}, {5.2f, "00:05"},   {0, "00:00"},        {59.9994f, "00:59"}, {59.9996f, "01:00"},
        {4.9996f, "00:05"}, {-7.5f, "00:07"}, {600, "10:00"},      {1800, "30:00"},     {3599, "59:59"},
        {3660, "01:00"},    {0.4f, "00:00"},  {-0.0004f, "00:00"},
    };
    for (const LabelCase& c : cases) EXPECT_EQ(ClockController::FormatTime(c.seconds), c.shown) << c.seconds << " s";
}

TEST_F(ClockTest, InitStartsACountdownAndShowsItsTime) {
    // Leaves the clock frozen and timed out, with the overlay showing, so that the checks after
    // Init prove it clears each of these and does not just find them clear.
    clock().StartFreeze();
    clock().OnTimeUp();
    ASSERT_TRUE(clock().IsTimeUp());
    ASSERT_TRUE(clock().IsFreeze());
    f.freezeImage->SetAlpha(1);
    f.Calls().calls.clear();
    clock().Init(480, 500);
    EXPECT_FLOAT_EQ(clock().RemainTime(), 480);
    EXPECT_FLOAT_EQ(clock().MAXTime(), 500);
    EXPECT_FALSE(clock().IsTimeUp());
    EXPECT_FALSE(clock().IsFreeze());
    // No frame has run since Init, so the overlay must vanish at once and not fade out.
    EXPECT_EQ(f.freezeImage->Alpha(), 0);
    EXPECT_EQ(f.clockLabel->text, "08:00");
    EXPECT_EQ(f.Calls().Count("UpdateBoosterUI"), 1);

    Tick(1.5f);
    EXPECT_NEAR(clock().RemainTime(), 478.5f, 1e-3f);
    EXPECT_EQ(f.clockLabel->text, "07:58");
    clock()._Reset();
    EXPECT_EQ(f.clockLabel->text, "00:00");
    EXPECT_NEAR(clock().RemainTime(), 478.5f, 1e-3f) << "a reset only writes the label";
}

TEST_F(ClockTest, TicksOnlyAtTheChangesToTheLastFiveSecondsAndZero) {
    clock().Init(8, 8);
    // Leaves 1.5 s. The label has also passed 00:07 and 00:06 on the way, and neither of those may
    // sound.
    Tick(6.5f);
    EXPECT_EQ(f.SoundCount("Clock"), 5) << "00:05, 00:04, 00:03, 00:02, 00:01";
    EXPECT_EQ(f.clockLabel->text, "00:01");
    // Leaves 0.5 s: the label already reads 00:00 while the clock is still running, which is why
    // time up is not yet reported.
    Tick(1.0f);
    EXPECT_EQ(f.clockLabel->text, "00:00");
    EXPECT_EQ(f.SoundCount("Clock"), 6) << "the change to 00:00 ticks too";
    EXPECT_FALSE(clock().IsTimeUp());
    Tick(0.6f);
    EXPECT_EQ(f.SoundCount("Clock"), 6) << "reaching 0 itself does not";
    EXPECT_TRUE(clock().IsTimeUp());
}

TEST_F(ClockTest, ReachingZeroHandsOverOnceAndLocksPlay) {
    // A snapshot must exist beforehand, or its absence after the time-up would prove nothing.
    f.store.SetString("gameData", "{\"remainTime\":3}");
    clock().Init(1, 1);
    f.Calls().calls.clear();
    // The controller ticks the clock itself while play is on (from 0.3 s after the resume);
    // at zero it stops.
    f.gm->OnResume();
    // Covers the 0.3 s before ticking starts and the 1 s on the clock, with 0.2 s to spare.
    f.Seconds(1.5f);
    EXPECT_TRUE(clock().IsTimeUp());
    EXPECT_EQ(clock().RemainTime(), 0);
    EXPECT_FALSE(GameData::HasSaveGame()) << "the snapshot is discarded";
    EXPECT_TRUE(f.Calls().timeUp) << "the pop-up is told the clock ended the level";
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 1);
    EXPECT_EQ(f.SoundCount("ClockEnd"), 1);
    EXPECT_TRUE(f.gm->IsTouchDisabled());
    const AnalyticsLogEntry* e = f.Events().Last(AnalyticsEventLog::kApp, "TimeUp");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->params.Find("Level"), nullptr);
    EXPECT_EQ(AnalyticsParams::ToText(*e->params.Find("Level")), "3");

    f.Seconds(2);
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 1) << "no second hand-over";
    EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "TimeUp"), 1);
}

TEST_F(ClockTest, AJumpFromAboveOneSecondToZeroShowsZeroWithoutATickAndHandsOverInThatTick) {
    clock().Init(3.5f, 60);
    // A single step larger than the 3.5 s left: the remainder stops at 0, and the label goes from
    // 00:03 straight to 00:00.
    clock()._Update(10);
    EXPECT_EQ(f.clockLabel->text, "00:00");
    EXPECT_TRUE(clock().IsTimeUp());
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 1);
    f.Frames(2);  // effects start sounding in the frame after they are asked for
    EXPECT_EQ(f.SoundCount("ClockEnd"), 1);
    // The change to 00:00 sounds only while some time is left, as at 0.5 s in the test above; here
    // the end sound takes its place.
    EXPECT_EQ(f.SoundCount("Clock"), 0);
}

TEST_F(ClockTest, FreezeHoldsTheTimeForJustOverTenSecondsOfTickedTime) {
    clock().Init(3, 60);
    clock().StartFreeze();
    EXPECT_FALSE(f.freezeButton->interactable);
    // Runs the scene without ticking the clock, so the fade finishes and the sound starts while
    // none of the freeze is used up.
    f.Frames(30);
    ASSERT_EQ(f.SoundCount("activate_bonus"), 1);
    EXPECT_FLOAT_EQ(f.audio.Played().back().volume, 0.8f);
    EXPECT_NEAR(f.freezeImage->Alpha(), 1, 1e-4f) << "the overlay fades in over 0.3 s";

    f.Calls().calls.clear();
    int frames = 0;
    // The limit makes a freeze that never ends fail the checks below instead of looping forever.
    while (clock().IsFreeze() && frames < 700) {
        clock()._Update(kPlayFrame);
        f.Frames(1);
        ++frames;
        ASSERT_EQ(f.clockLabel->text, "00:03");
    }
    // Ten seconds at 60 frames a second is 600 ticks; the freeze ends only once its counter is
    // above 10, and summing floats may shift that by a tick or so.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 602) << "the first tick past 10 s ends it";
    EXPECT_GT(clock().FreezeTimeCounter(), 10);
    EXPECT_EQ(f.Calls().Count("UpdateBoosterUI"), 1) << "the Freeze button is offered again";
    EXPECT_FLOAT_EQ(clock().RemainTime(), 3) << "the ending tick does not count down";
    f.Frames(30);
    EXPECT_NEAR(f.freezeImage->Alpha(), 0, 1e-4f);
    Tick(1.0f);
    EXPECT_NEAR(clock().RemainTime(), 2, 1e-3f);
}

TEST_F(ClockTest, TimeThatIsNotTickedDoesNotUseUpAFreeze) {
    clock().Init(30, 60);
    clock().StartFreeze();
    f.gm->OnResume();
    // Ticking starts 0.3 s after the resume, so about 5.7 s of the freeze are used here and the
    // remaining 4.3 s after the second resume.
    f.Seconds(6);
    f.gm->OnPause();
    f.Seconds(20);  // paused: the controller does not tick the clock
    EXPECT_TRUE(clock().IsFreeze());
    f.gm->OnResume();
    f.FramesUntil([&] { return !clock().IsFreeze(); }, 1000);
    EXPECT_NEAR(clock().FreezeTimeCounter(), 10, 0.05f);
    // Still the full 30 s, because the wait stops with the tick that ends the freeze and that tick
    // does not count down.
    EXPECT_NEAR(clock().RemainTime(), 30, 1e-3f);
}

TEST_F(ClockTest, AddedTimeRisesSmoothlyInOneSecondWithoutTicking) {
    clock().Init(4, 60);
    // Holds the countdown until AddTime is called; otherwise the 2 s ticked next would bring the 4
    // s down to 2.
    clock().PrepareAddTime();
    Tick(2);
    EXPECT_FLOAT_EQ(clock().RemainTime(), 4) << "held while the bonus flies";
    clock().AddTime(60);
    std::vector<float> seen;
    // Stops at twice the 60 ticks expected, so a rise that never finishes cannot hang the test.
    while (clock().IsAddingTime() && seen.size() < 120) {
        clock()._Update(kPlayFrame);
        f.Frames(1);
        seen.push_back(clock().RemainTime());
    }
    EXPECT_NEAR(float(seen.size()), 60, 1) << "one second";
    EXPECT_EQ(f.clockLabel->text, "01:04");
    EXPECT_FLOAT_EQ(clock().RemainTime(), 64);
    EXPECT_EQ(f.SoundCount("Clock"), 0) << "the rise passes 00:05 and 00:04 silently";
    // Guards the index used below: a rise that ended too early must stop the test before seen[30]
    // is read out of range.
    ASSERT_GT(seen.size(), 30u);
    // The middle of the rise from 4 to 64 is 34; the wide range leaves room for an eased curve but
    // rules out a jump at either end.
    EXPECT_GT(seen[30], 20);
    EXPECT_LT(seen[30], 50) << "half way through it is half way up";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    Tick(1);
    EXPECT_NEAR(clock().RemainTime(), 63, 1e-3f) << "counting resumes once the time is in";
}

TEST_F(ClockTest, StarsFromTheTimeLeftOnePerStartedHalfMinute) {
    struct Case {
        float left;
        int stars;
    };
    // The count is the time left divided by 30 and rounded up: 30 gives 1, 31 gives 2, and 95
    // gives 4 because 95 / 30 is a little over 3. Nothing left gives no star.
    for (const Case c : {Case{25, 1}, Case{30, 1}, Case{31, 2}, Case{60, 2}, Case{61, 3}, Case{0, 0}, Case{95, 4}}) {
        // A new fixture for each case, so the recorded calls start from none and the counts do not
        // add up across cases.
        LevelFixture g;
        StartPaused(g, 3);
        g.clock->Init(c.left, 100);
        g.clock->OnClear();
        g.Seconds(3);
        EXPECT_EQ(g.Calls().Count("AddStarOnClear"), c.stars) << c.left << " s left";
        EXPECT_EQ(g.clock->RemainTime(), 0);
        EXPECT_EQ(g.clockLabel->text, "00:00");
        EXPECT_EQ(g.Calls().Count("LoadPopup:StarMultiple"), 1) << "the win sequence goes on after the drain";
    }
}

TEST_F(ClockTest, ClearWithNothingLeftCallsBackAfterTheGameWaitAndTwoRealWaits) {
    StartPaused(f, 1);
    clock().Init(0, 100);
    clock().StartFreeze();
    f.freezeImage->SetAlpha(1);
    clock().OnClear();
    EXPECT_FALSE(clock().IsFreeze());
    EXPECT_EQ(f.freezeImage->Alpha(), 0);
    // 0.5 s of game time, 0.01 s, then a 0.5 s delayed call, then the level-one 0.5 s.
    f.Seconds(1.45f);
    EXPECT_EQ(f.Calls().Count("LoadPopup:Clear"), 0);
    f.Seconds(0.2f);
    // Either pop-up may follow a level-one win, depending on the pack progress; the sum demands
    // exactly one of them.
    EXPECT_EQ(f.Calls().Count("LoadPopup:Clear") + f.Calls().Count("LoadPopup:NewPackProgress"), 1);
    EXPECT_EQ(f.Calls().Count("AddStarOnClear"), 0);
}

TEST_F(ClockTest, TheTutorialLevelIsNeverTicked) {
    f.StartLevel(0);
    const float before = clock().RemainTime();
    f.gm->OnResume();
    f.Seconds(2);
    // Shows that play was really on, so the clock stood still because of the level and not because
    // of a pause or the touch lock.
    ASSERT_FALSE(f.gm->IsTouchDisabled());
    EXPECT_EQ(clock().RemainTime(), before);
}
