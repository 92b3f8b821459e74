/*
 * Drives levels to their win through LevelFixture and checks what follows: analytics events, saved
 * progress, the posted level, the win bursts and the popup that ends the level. Win() calls
 * OnClear directly on a started level, which suits checks of events and saved values.
 * PlayToTheWin() and the tutorial test merge real triples instead, so their win comes out of play.
 * Time passes only through the fixture's frames, so delays are checked by stepping to just before
 * and just after the expected moment.
 */
#include <gtest/gtest.h>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/ParticleSystem.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/LocalLeaderboardService.h"
#include "services/RemoteConfigMgr.h"
#include "support/BatchWatchStore.h"

using namespace pl;
using namespace pl::test;

namespace {

// Level L started as the game starts it (the profile and the controller name it) and its
// win set off with `left` seconds on the clock. With `pack`, the pack screen has handed over
// Pack01's eight templates meanwhile, as for a level that brings a pack in.
void Win(LevelFixture& f, int level, float left = 100, bool pack = false) {
    // Returns only after the spawn frames have run. No frame passes between the clock's Init below
    // and OnClear, so the win sees exactly `left` seconds.
    f.StartLevel(level);
    if (pack) f.gm->UpDateTempPrefabs("Pack01");
    f.clock->Init(left, 600);
    f.gm->OnClear();
}

// Level L played to its end: the clock shows `left` seconds as the last triple goes in and
// a Freeze holds it through that merge, so the win finds exactly that much time left.
void PlayToTheWin(LevelFixture& f, int level, float left) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test's own checks
    // still run afterwards.
    f.StartLevel(level);
    ASSERT_TRUE(f.WinLevel(false));
    f.clock->Init(left, 600);
    f.clock->StartFreeze();
    ASSERT_TRUE(f.FramesUntil([&] { return f.gm->IsComplete(); }, 60));
}

// The level the scene's board holds for the player (each fixture's board starts empty).
int64_t LastPosted() {
    LeaderboardServiceMgr& mgr = LeaderboardServiceMgr::I();
    // The reference form of dynamic_cast throws std::bad_cast if another kind of service is
    // installed, so a wrong setup can't pass as an empty board.
    auto& board = dynamic_cast<LocalLeaderboardService&>(mgr.Service());
    for (const LeaderboardRow& row : board.Board(mgr.Def().leaderboardId).rows) {
        if (row.playerId == board.LocalPlayerId()) return row.score;
    }
    // No row for the player. Posted levels in these tests are 2 or more, so -1 can't be mistaken
    // for one.
    return -1;
}

}  // namespace

TEST(GameManagerWin, CompletionEventsGoOutForTheFirstTwentyLevelsAndEveryTenthToFifty) {
    struct Case {
        int level;
        bool sent;
    };
    // The cases sit on the edges of the rule: 20 is the last of the unbroken run and 21 the first
    // left out, 45 is no multiple of ten, and 60 is one but lies past fifty.
    for (const Case c : {Case{0, true}, Case{12, true}, Case{20, true}, Case{21, false}, Case{30, true},
                         Case{40, true}, Case{45, false}, Case{50, true}, Case{60, false}}) {
        // A new fixture for each case, so the counts below hold the events of one win only.
        LevelFixture f;
        Win(f, c.level);
        const std::string n = std::to_string(c.level);
        // The app channel gets the name one letter shorter: level 12 sends "CompleteLeve12" there
        // and "CompleteLevel12" to attribution.
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "CompleteLeve" + n), c.sent ? 1 : 0) << c.level;
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kAttribution, "CompleteLevel" + n), c.sent ? 1 : 0) << c.level;
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "CompleteLevel" + n), 0) << "the limited name stays limited";
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "Clear"), 1);
    }
}

TEST(GameManagerWin, TheObjectsEventNamesTheLevelsCountAndCarriesTheTimeLeft) {
    LevelFixture f;
    // 73.5 has an exact binary value, so the duration can be compared as text without rounding
    // noise. The 28 in the event name is the object count of level 12, not its number.
    Win(f, 12, 73.5f);
    const AnalyticsLogEntry* e = f.Events().Last(AnalyticsEventLog::kApp, "Level28ObjectsComplete");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->params.Find("Duration"), nullptr);
    EXPECT_EQ(AnalyticsParams::ToText(*e->params.Find("Duration")), "73.5");
}

TEST(GameManagerWin, TheStartIndexMovesOnByThreeQuartersOfTheCountLessAnIntroducedPack) {
    struct Case {
        int level;
        bool pack;
        int added;
    };
    // The expected sum is C * 3 / 4 rounded down, less 8 with a pack, and at least 0. For level
    // 11, 30 * 3 / 4 = 22.5 gives 22; for level 10 with a pack, 21 - 8 = 13.
    const Case cases[] = {
        {10, false, 21},  // C = 28
        {10, true, 13},   // a level that brought in a pack's 8 kinds
        {11, false, 22},  // C = 30
        {29, false, 27},  // C = 37
        {19, false, 30},  // C = 40
        {1, false, 7},    // C = 10
        {1, true, 0},     // 7 - 8: the start index never goes back
        {0, false, 0},    // the tutorial
    };
    for (const Case& c : cases) {
        LevelFixture f(LevelFixtureDef{.packs = {{"Pack01", 8}}});
        // Starting from 100 rather than 0 lets a step backwards show up as a negative difference
        // in the level 1 case with a pack.
        f.store.SetInt("startIndex", 100);
        Win(f, c.level, 100, c.pack);
        EXPECT_EQ(f.store.GetInt("startIndex", 0) - 100, c.added) << "level " << c.level << (c.pack ? " with a pack" : "");
        EXPECT_EQ(f.store.GetInt("level", 0), c.level + 1);
        // Level numbers are stored from zero. Winning level 10 stores 11, which the player reads
        // as 12, and 12 is what the board gets.
        EXPECT_EQ(LastPosted(), c.level + 2) << "the level number the player now sees";
    }
}

TEST(GameManagerWin, TheLevelAndTheStartIndexAreSavedAsOneChange) {
    // Declared before the fixture so that it is destroyed after it: the scene works on this store
    // through a plain pointer.
    BatchWatchStore watch;
    LevelFixture f(LevelFixtureDef{.profile = &watch});
    Win(f, 3);
    EXPECT_EQ(watch.GetInt("level", 0), 4);
    EXPECT_GT(watch.GetInt("startIndex", 0), 0);
    // Equal batch numbers alone would also hold if both keys reported zero, so the first has to be
    // above zero as well.
    EXPECT_GT(watch.BatchOf("level"), 0) << "a kill between two separate writes would keep only one";
    EXPECT_EQ(watch.BatchOf("startIndex"), watch.BatchOf("level"));
}

TEST(GameManagerWin, WinningTheTutorialReportsItsCompletion) {
    LevelFixture f;
    Win(f, 0);
    EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kSocial, "fb_mobile_tutorial_completion"), 1);
    // The counter-case: level 1 is an ordinary win, and its own scene's log must stay without the
    // event although `f` is still alive.
    LevelFixture g;
    Win(g, 1);
    EXPECT_EQ(g.Events().Count(AnalyticsEventLog::kSocial, "fb_mobile_tutorial_completion"), 0);
}

TEST(GameManagerWin, TheFourBurstsFollowAFifthOfASecondApart) {
    LevelFixture f;
    Win(f, 3);
    EXPECT_TRUE(f.gm->IsTouchDisabled());
    // Each step looks 0.15 s into a 0.2 s slot. At 0.35 s only burst 0 may play and at 0.75 s
    // bursts 0 to 2, which puts the starts near 0.2, 0.4, 0.6 and 0.8 s. The check after the loop,
    // at 0.9 s, finds all four.
    for (int step = 0; step < 4; ++step) {
        f.Seconds(0.15f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.winPs[i]->IsPlaying(), i < step) << "at " << step << ", burst " << i;
        f.Seconds(0.05f);
    }
    f.Seconds(0.1f);
    for (ParticleSystem* ps : f.winPs) EXPECT_TRUE(ps->IsPlaying());
}

TEST(GameManagerWin, AfterTheStarsFromTimeTheLevelEndGoesWhereTheLevelSays) {
    struct Case {
        int level;
        int progress;  // wins counted toward the first pack before this one (it needs 2)
        float wait;
        const char* popup;
        int chest;  // stars the chest gets here (the star multiplier adds them otherwise)
    };
    // Levels 0 and 1 count toward the pack: progress 0 becomes 1 and opens Clear, 1 becomes 2 and
    // opens NewPackProgress. From level 2 on the counter stays put, even at 1, and StarMultiple
    // opens. Only level 0 has the longer wait.
    const Case cases[] = {
        {0, 0, 1.5f, "Clear", 4},
        {0, 1, 1.5f, "NewPackProgress", 4},
        {1, 0, 0.5f, "Clear", 4},
        {1, 1, 0.5f, "NewPackProgress", 4},
        {2, 0, 0.5f, "StarMultiple", 0},
        {25, 1, 0.5f, "StarMultiple", 0},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.store.SetInt("levelProgressUnlockPack", c.progress);
        f.StartLevel(c.level);
        f.screens->stars = 4;
        const std::string popup = std::string("LoadPopup:") + c.popup;
        // Called directly, so the wait is measured from this point, with no merge or countdown of
        // the clock before it.
        f.gm->AfterClockAddStar();
        // The popup must be absent 0.05 s before its time and present 0.05 s after it, a margin of
        // three frames either way.
        f.Seconds(c.wait - 0.05f);
        EXPECT_EQ(f.Calls().Count(popup), 0) << "level " << c.level;
        f.Seconds(0.1f);
        EXPECT_EQ(f.Calls().Count(popup), 1) << "level " << c.level;
        EXPECT_EQ(GameData::GetStarChestProgress(), c.chest) << "level " << c.level;
        EXPECT_EQ(f.store.GetInt("levelProgressUnlockPack", 0), c.level < 2 ? c.progress + 1 : c.progress)
            << "level " << c.level;
    }
}

TEST(GameManagerWin, TheTutorialWinEndsTheTutorialAndOpensTheClearPopupOneAndAHalfSecondsLater) {
    LevelFixture f;
    f.StartLevel(0);
    f.Seconds(1.1f);
    f.AddToTray({0, 0, 0});
    f.Seconds(0.5f);
    f.AddToTray({1, 1, 1});
    f.Seconds(0.5f);
    f.AddToTray({2, 2, 2});
    f.Seconds(0.25f);
    ASSERT_TRUE(f.gm->IsComplete());
    // EnableShield marks the moment of the win. It lies somewhere inside the 0.25 s just run, so
    // the popup's delay is taken from the recorded call times rather than from the steps of this
    // test.
    const double won = f.Calls().Last("EnableShield")->realTime;
    EXPECT_EQ(f.Calls().Count("OnEndTutorial"), 1);
    EXPECT_EQ(f.Calls().Count("AddStarOnClear"), 0) << "no clock, no stars from time";
    f.Seconds(1.5f);
    const ScreenCall* clear = f.Calls().Last("LoadPopup:Clear");
    ASSERT_NE(clear, nullptr);
    // The tolerance is just under two frames of 1/60 s.
    EXPECT_NEAR(clear->realTime - won, 1.5, 0.03);
    EXPECT_EQ(f.store.GetInt("level", 0), 1);
    EXPECT_EQ(f.store.GetInt("startIndex", 0), 0);
    EXPECT_EQ(LastPosted(), 2);
    EXPECT_EQ(f.Calls().Count("PlayTutorialState2"), 1) << "the first triple moved the tutorial on";
}

TEST(GameManagerWin, WithTheClockHiddenTheTimeLeftEarnsNothing) {
    LevelFixture f;
    // Set before the level starts, so the start and the win both run under the same setting.
    RemoteConfigMgr::I().showTime = false;
    PlayToTheWin(f, 5, 90);
    f.Seconds(0.55f);
    EXPECT_EQ(f.Calls().Count("AddStarOnClear"), 0);
    EXPECT_EQ(f.Calls().Count("LoadPopup:StarMultiple"), 1) << "straight on, 0.5 s after the clear";
    // The full 90 s are still there, so the win did not count the clock down.
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 90);
}

TEST(GameManagerWin, WithTheClockShownTheTimeLeftBecomesStarsFirst) {
    LevelFixture f;
    PlayToTheWin(f, 5, 90);
    f.Seconds(1.0f);
    // 90 s left give three calls within the first second. The popup waits until they are through,
    // whereas with the clock hidden it is open after 0.55 s.
    EXPECT_EQ(f.Calls().Count("AddStarOnClear"), 3);
    EXPECT_EQ(f.Calls().Count("LoadPopup:StarMultiple"), 0);
    f.Seconds(1.0f);
    EXPECT_EQ(f.Calls().Count("LoadPopup:StarMultiple"), 1);
}
