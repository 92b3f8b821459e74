#include "screens/StatePause.h"

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "screens/ScreensFixture.h"
#include "screens/StateSetting.h"

using namespace pl;
using namespace pl::test;

namespace {

class StatePauseTest : public ScreensFixture {
protected:
    StatePauseTest() { SwitchTo("Game"); }
};

}  // namespace

TEST_F(StatePauseTest, RestartStartsTheLevelAtOnceOnlyOnTheFirstThreeLevels) {
    struct Case {
        int level;
        bool direct;
    };
    // Stored levels count from zero, so 2 is the third level and still restarts directly, while 5
    // goes through booster selection.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{5, false}}) {
        SCOPED_TRACE(c.level);
        Manager().ExitPopUpAll();
        Seconds(0.5f);
        store.SetInt("level", c.level);
        Open("Pause");
        // Cleared after the pop-up has opened, so only calls caused by the tap are counted.
        Stand().calls.clear();
        Tap("Pause/ButtonRestart");
        Seconds(0.6f);
        EXPECT_EQ(Stand().Count("StartNewLevel"), c.direct ? 1 : 0);
        EXPECT_EQ(OpenPopups(), c.direct ? std::vector<std::string>{} : std::vector<std::string>{"StateBoosterSelect"});
    }
}

TEST_F(StatePauseTest, ResumeClosesAndGivesTheLevelBack) {
    std::vector<std::string> combo;
    // Each call adds an entry, so a combo resumed twice would fail the comparison too.
    Game().level.resumeCombo = [&combo] { combo.push_back("resume"); };
    Open("Pause");
    Tap("Pause/ButtonResume");
    Seconds(0.5f);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Stand().Count("OnResume"), 1);
    EXPECT_EQ(combo, std::vector<std::string>{"resume"});
}

TEST_F(StatePauseTest, HomeLeavesTheLevelForTheHomeScreen) {
    Open("Pause");
    Tap("Pause/ButtonHome");
    Seconds(0.8f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_EQ(Stand().Count("OnGameToHome"), 1);
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(StatePauseTest, SoundSwitchedOffHereShowsOffInSettingsToo) {
    Open("Pause");
    EXPECT_EQ(At("Pause/ButtonSound/Sound").GetComponent<Image>()->sprite, "icon_sound_on");
    Tap("Pause/ButtonSound");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("sound", -1), 0);
    EXPECT_EQ(At("Pause/ButtonSound/Sound").GetComponent<Image>()->sprite, "icon_sound_off");
    Tap("Pause/ButtonHome");
    Seconds(0.8f);
    Open("Setting");
    EXPECT_EQ(At("Setting/ButtonSound/Sound").GetComponent<Image>()->sprite, "icon_sound_off");
    Tap("Setting/ButtonVibrate");
    EXPECT_EQ(store.GetInt("vibrate", -1), 0);
    EXPECT_EQ(At("Setting/ButtonVibrate/Vibrate").GetComponent<Image>()->sprite, "icon_vibrate_off");
}
