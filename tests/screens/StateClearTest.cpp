/*
 * Checks the pop-up shown after a won level: whether it offers a chest or the next level, where
 * Next leads, and how the new-pack pop-up affects it. The tests set progress in the store before
 * opening it, since its buttons are chosen on opening.
 */
#include "screens/StateClear.h"

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "screens/ScreensFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateClearTest : public ScreensFixture {
protected:
    // Makes the game screen current first, so Clear opens over it.
    StateClearTest() { SwitchTo("Game"); }
    StateClear& Clear() { return static_cast<StateClear&>(Screen("Clear")); }
};

}  // namespace

TEST_F(StateClearTest, AReadyChestReplacesNext) {
    struct Case {
        const char* what;
        int level, reward, stars;
        bool ready;
    };
    const Case cases[] = {
        {"nothing due", 6, 2, 10, false},
        {"level goal reached", 9, 2, 10, true},
        {"star chest full", 6, 2, 1000, true},
    };
    // Either chest is enough: level 9 with 10 stars is ready, and so is level 6 with 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.SetInt("level", c.level);
        store.SetInt("LevelChestReward", c.reward);
        store.SetInt("StarChestProgress", c.stars);
        Open("Clear");
        EXPECT_EQ(Clear().RewardReady->ActiveSelf(), c.ready);
        EXPECT_EQ(Clear().ButtonNext->gameObject().ActiveSelf(), !c.ready);
        Manager().ExitPopUp();
        Seconds(0.5f);
    }
}

TEST_F(StateClearTest, NextStartsTheEarlyLevelsAtOnceAndLaterOnesThroughBoosterSelection) {
    struct Case {
        int level;
        bool direct;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        Manager().ExitPopUpAll();
        Seconds(0.5f);
        store.SetInt("level", c.level);
        Open("Clear");
        // Cleared after opening, so the count covers what Next does and nothing before it.
        Stand().calls.clear();
        Tap("Clear/ButtonNext");
        Seconds(0.6f);
        EXPECT_EQ(Stand().Count("StartNewLevel"), c.direct ? 1 : 0);
        EXPECT_EQ(OpenPopups(), c.direct ? std::vector<std::string>{} : std::vector<std::string>{"StateBoosterSelect"});
    }
}

TEST_F(StateClearTest, OpeningCountsAndPlaysTheWinSting) {
    const int before = StateClear::Count();
    Open("Clear");
    Frames(1);
    EXPECT_EQ(StateClear::Count(), before + 1);
    EXPECT_TRUE(WasPlayed("Win Orchestral"));
}

TEST_F(StateClearTest, TheNewPackPopupHidesThePackPartOfTheNextClearOnly) {
    Open("NewPack");
    Tap("NewPack/ButtonOk");
    EXPECT_FALSE(StateClear::ShouldShowNewPackPart());
    Seconds(0.6f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Clear"});
    Manager().ExitPopUp();
    // Read with no wait after the exit: the flag comes back on the exit call itself, not once the
    // closing animation ends.
    EXPECT_TRUE(StateClear::ShouldShowNewPackPart());
}
