#include "screens/StateManager.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TouchCatcher.h"
#include "screens/PlaySceneFixture.h"
#include "screens/ScreensFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateManagerTest : public ScreensFixture {};

// The screens over a level in play on the whole play scene, for the ways out of it: going
// home puts the level's objects away, so the ball empties.
class StateManagerInPlayTest : public PlaySceneFixture {
protected:
    StateManager& Manager() { return StateManager::I(); }
    GameManager& Level() { return GameManager::I(); }
    bool LevelPutAway() { return Level().DragableObjects().empty(); }
    void SwitchTo(const std::string& name) {
        Manager().LoadState(name);
        Seconds(0.35f);
    }
    void Open(const std::string& name) {
        Manager().LoadPopup(name);
        Seconds(0.6f);
    }
};

float PanelScale(GameState& s) {
    return s.moveablePanel->transform().LocalScale().x;
}

}  // namespace

TEST_F(StateManagerTest, StartsOnHomeWithEveryOtherCanvasOffAndTouchesPassing) {
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_TRUE(Shown("Home"));
    EXPECT_FALSE(Shown("Game"));
    for (const char* name : ScreensBuilder::kPopupNames) EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Manager().IsShieldOn());
    EXPECT_FALSE(Manager().IsBusy());
    // A finger on the play button reaches the button, not the shield.
    EXPECT_EQ(HitAt("Home/ButtonPlay"), &At("Home/ButtonPlay"));
}

TEST_F(StateManagerTest, EveryNameOfTheTableIsServedByARootObjectOfThatName) {
    for (const char* name : ScreensBuilder::kScreenNames) {
        GameState* s = Manager().FindStateByName(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(scene->FindRoot(name), &s->gameObject());
    }
    for (const char* name : ScreensBuilder::kPopupNames) {
        GameState* s = Manager().FindPopupByName(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(scene->FindRoot(name), &s->gameObject());
        EXPECT_EQ(Manager().FindStateByName(name), nullptr) << name << " is a pop-up, not a screen";
    }
    // Names are matched exactly.
    EXPECT_EQ(Manager().FindStateByName("home"), nullptr);
    EXPECT_EQ(Manager().FindPopupByName("Pause "), nullptr);
}

TEST_F(StateManagerTest, SwitchingToTheCurrentScreenLogsItsNameAndDoesNothingElse) {
    capture.Clear();
    Manager().LoadState("Home");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Home"));
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_FALSE(Manager().IsShieldOn());
    Seconds(0.5f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_TRUE(Shown("Home"));
}

TEST_F(StateManagerTest, ScreenSwitchHandsOverAfterAThirdOfASecondBehindTheShield) {
    Manager().LoadState("Game");
    // First step inside the call: both canvases on, the shield up, the old screen current.
    EXPECT_TRUE(Manager().IsBusy());
    EXPECT_TRUE(Manager().IsShieldOn());
    EXPECT_TRUE(Shown("Game"));
    EXPECT_TRUE(Shown("Home"));
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_EQ(HitAt("Home/ButtonPlay"), &At("Shield/TouchCatcher"));

    Seconds(0.28f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    Seconds(0.04f);
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
    EXPECT_FALSE(Shown("Home"));
    EXPECT_TRUE(Shown("Game"));
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(StateManagerTest, GameEntersWithoutTheScaleAnimationAndHomeWithIt) {
    Manager().LoadState("Game");
    GameState& game = Screen("Game");
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(PanelScale(game), 1.0f) << "frame " << i;
    }
    Seconds(0.1f);
    Manager().LoadState("Home");
    GameState& home = Screen("Home");
    EXPECT_FLOAT_EQ(PanelScale(home), 0.9f);
    Seconds(0.2f);
    EXPECT_GT(PanelScale(home), 0.9f);
    EXPECT_LT(PanelScale(home), 1.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(PanelScale(home), 1.0f);
}

TEST_F(StateManagerTest, ScreenSwitchesAreIgnoredWhileAPopupOpens) {
    Manager().LoadPopup("Setting");
    Seconds(0.2f);  // inside Setting's 0.4 s opening
    Manager().LoadState("Game");
    Seconds(0.5f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_FALSE(Shown("Game"));

    // Once the opening has ended the switch goes through.
    SwitchTo("Game");
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
}

TEST_F(StateManagerTest, OpeningAPopupTwiceKeepsOneCopy) {
    SwitchTo("Game");
    Manager().LoadPopup("Pause");
    Manager().LoadPopup("Pause");
    Seconds(0.5f);
    Manager().LoadPopup("Pause");
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Pause"});
    // The refusal still hides the top-right groups.
    EXPECT_FALSE(At("Game/TRButton").ActiveSelf());
}

TEST_F(StateManagerTest, ClosingOneAndOpeningAnotherInTheSameFrameEndsWithTheNewOneAndNoShield) {
    Open("Pause");
    Manager().ExitPopUp();
    Manager().LoadPopup("StateBoosterSelect");
    // The new one is on top at once; the closing one leaves the list when its exit ends.
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"Pause", "StateBoosterSelect"}));
    EXPECT_GT(Screen("StateBoosterSelect").GetCanvas()->sortingOrder, Screen("Pause").GetCanvas()->sortingOrder);
    Seconds(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StateBoosterSelect"});
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_TRUE(Shown("StateBoosterSelect"));
    EXPECT_FALSE(Manager().IsShieldOn());
    EXPECT_FALSE(Manager().IsBusy());
}

TEST_F(StateManagerTest, ClosingWithNothingOpenOnlyWarns) {
    capture.Clear();
    Manager().ExitPopUp();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NO CURRENT POP-UP"));
    EXPECT_FALSE(Manager().IsShieldOn());
    capture.Clear();
    Manager().ExitPopUpAll();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NO CURRENT POP-UP"));
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(StateManagerTest, ClosingThePopupOnTopKeepsItOnTopUntilItsExitEnds) {
    Open("Setting");
    Open("Shop");
    Manager().ExitPopUp();
    EXPECT_TRUE(Manager().IsShieldOn());
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"Setting", "Shop"}));
    Seconds(0.3f);
    EXPECT_EQ(OpenPopups().back(), "Shop");
    Seconds(0.15f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Setting"});
    EXPECT_FALSE(Shown("Shop"));
    EXPECT_TRUE(Shown("Setting"));
    EXPECT_FALSE(Manager().IsShieldOn());
    // Closing is not a switch: the manager never went busy.
    EXPECT_FALSE(Manager().IsBusy());
}

TEST_F(StateManagerTest, ClosingAllHidesTheLowerOnesAtOnceAndTheTopOneAfterItsExit) {
    Open("Setting");
    Open("Shop");
    Open("OpenChest");
    Manager().ExitPopUpAll();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Shown("Setting"));
    EXPECT_FALSE(Shown("Shop"));
    EXPECT_TRUE(Shown("OpenChest"));
    EXPECT_TRUE(Manager().IsShieldOn());
    Seconds(0.3f);
    EXPECT_TRUE(Shown("OpenChest"));
    EXPECT_LT(Screen("OpenChest").moveablePanel->transform().LocalScale().x, 1.0f);
    Seconds(0.15f);
    EXPECT_FALSE(Shown("OpenChest"));
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(StateManagerTest, APopupReopenedRightAfterClosingAllStaysVisible) {
    Open("Shop");
    Manager().ExitPopUpAll();
    Seconds(0.1f);
    Manager().LoadPopup("Shop");
    Seconds(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Shop"});
    EXPECT_TRUE(Shown("Shop"));
}

TEST_F(StateManagerTest, PopupsShowAndHideTheTopRightGroups) {
    SwitchTo("Game");
    Open("Pause");
    EXPECT_FALSE(At("Game/TRButton").ActiveSelf());
    EXPECT_FALSE(At("Home/TRButton").ActiveSelf());
    Manager().ExitPopUp();
    EXPECT_TRUE(At("Game/TRButton").ActiveSelf());
    EXPECT_TRUE(At("Home/TRButton").ActiveSelf());

    Open("Shop");
    Manager().ExitPopUpAll();
    EXPECT_TRUE(At("Game/TRButton").ActiveSelf());
    // Closing all leaves the home group as it was.
    EXPECT_FALSE(At("Home/TRButton").ActiveSelf());
}

TEST_F(StateManagerTest, ShieldSwitchedByOtherPartsSwallowsTouches) {
    Manager().EnableShield();
    EXPECT_EQ(HitAt("Home/ButtonPlay"), &At("Shield/TouchCatcher"));
    Manager().DisableShield();
    EXPECT_EQ(HitAt("Home/ButtonPlay"), &At("Home/ButtonPlay"));
}

TEST_F(StateManagerInPlayTest, BackKeyGoesToWhatIsOnTop) {
    struct Case {
        const char* what;
        const char* screen;
        const char* popup;  // null: none open
        bool spawning;
        const char* screenAfter;
        std::vector<std::string> popupsAfter;
        bool home;  // the level is left for home (its objects put away)
    };
    const Case cases[] = {
        {"game, nothing open: pause", "Game", nullptr, false, "Game", {"Pause"}, false},
        {"game while spawning: nothing", "Game", nullptr, true, "Game", {}, false},
        {"pause over game: home", "Game", "Pause", false, "Home", {}, true},
        {"setting over home: nothing", "Home", "Setting", false, "Home", {"Setting"}, false},
        {"clear over game: nothing", "Game", "Clear", false, "Game", {"Clear"}, false},
        {"home, nothing open: stays", "Home", nullptr, false, "Home", {}, false},
    };
    Build({{"level", 5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(5);
        if (c.spawning) {
            // Started again: its spawn runs, its objects already made.
            Level().StartNewLevel();
            for (int i = 0; i < 64 && Level().DragableObjects().empty(); ++i) Frames(1);
            ASSERT_TRUE(Level().IsSpawning());
        }
        if (Manager().CurrentStateName() != c.screen) SwitchTo(c.screen);
        if (c.popup) Open(c.popup);
        ASSERT_FALSE(LevelPutAway());

        scene->GetInput().FeedBackKey();
        Seconds(0.8f);
        EXPECT_EQ(Manager().CurrentStateName(), c.screenAfter);
        EXPECT_EQ(OpenPopups(), c.popupsAfter);
        EXPECT_EQ(LevelPutAway(), c.home);
    }
}

// The back key reaches the pause pop-up while it is still opening; the way home then waits
// for the opening to end instead of being refused and leaving the level paused under nothing.
TEST_F(StateManagerInPlayTest, BackKeyIsNotHeldBackByTheShield) {
    Build({{"level", 5}});
    Play(5);
    Manager().LoadPopup("Pause");
    // Once "Pause" is open: its home step switches screens, which a manager still busy
    // with the opening would refuse.
    Seconds(0.5f);
    Manager().EnableShield();
    ASSERT_FALSE(Manager().IsBusy());
    ASSERT_FALSE(LevelPutAway());
    scene->GetInput().FeedBackKey();
    Seconds(0.8f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_TRUE(LevelPutAway());
    EXPECT_TRUE(OpenPopups().empty());
}
