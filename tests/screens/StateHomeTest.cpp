/*
 * Plants values in the store, taps or calls the home screen, steps simulated time, then reads back
 * the current screen, the open pop-ups, the recorded calls and the widgets. The stored level
 * counts from zero, so home shows it plus one. Stored values are planted before the refresh that
 * shows them: entering home, closing a pop-up or calling UpdateProgressChest directly.
 */
#include "screens/StateHome.h"

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "screens/ScreensFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateHomeTest : public ScreensFixture {
protected:
    StateHome& Home() { return *Manager().StateHome; }
};

}  // namespace

TEST_F(StateHomeTest, PlayGoesToTheGameOrToBoosterSelection) {
    struct Case {
        int level;
        bool saved;
        bool boosterSelection;
    };
    // Stored levels 2 and 3 sit on either side of the step where booster selection begins. Level 7
    // lies beyond it, but a saved level in progress goes straight to the game.
    for (const Case c : {Case{2, false, false}, Case{3, false, true}, Case{7, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.saved ? " with a level in progress" : ""));
        Manager().ExitPopUpAll();
        Seconds(0.5f);
        if (Manager().CurrentStateName() != "Home") SwitchTo("Home");
        // Play is dead for a moment after home is entered, so the tap below has to wait.
        Seconds(0.3f);
        store.SetInt("level", c.level);
        store.SetString("gameData", c.saved ? "{\"level\":7}" : "");
        AddClock();
        Stand().calls.clear();

        Tap("Home/ButtonPlay");
        Seconds(0.6f);
        if (c.boosterSelection) {
            EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StateBoosterSelect"});
            EXPECT_EQ(Manager().CurrentStateName(), "Home");
            EXPECT_TRUE(Stand().calls.empty());
        } else {
            EXPECT_TRUE(OpenPopups().empty());
            EXPECT_EQ(Manager().CurrentStateName(), "Game");
            // The clock is reset at once, the level starts half a second later.
            EXPECT_EQ(Stand().calls, (std::vector<std::string>{"_Reset", "OnPlayClicked"}));
            EXPECT_FALSE(Manager().IsShieldOn());
        }
    }
}

TEST_F(StateHomeTest, PlayIsIgnoredWhileTheManagerIsBusyAndJustAfterEntering) {
    Manager().LoadPopup("Setting");
    // Called directly rather than tapped, so nothing in the touch path can be what stops it.
    Home().OnPlayClicked();
    Seconds(0.6f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    Manager().ExitPopUp();
    Seconds(0.5f);

    SwitchTo("Game");
    Manager().LoadState("Home");
    EXPECT_FALSE(Home().ButtonPlay->interactable);
    Seconds(0.25f);
    EXPECT_TRUE(Home().ButtonPlay->interactable);
}

TEST_F(StateHomeTest, ChestCardsShowProgressAndPulseWhenFull) {
    struct Case {
        int level, reward, stars;
        const char* levelLabel;
        float levelFill;
        bool levelFull;
        const char* starLabel;
        bool starFull;
    };
    // The label and the bar measure different things. At stored level 8 the level shown is 9, so
    // the label reads 9/10, but the bar covers only the current step of five: (9 - 5) / 5 = 0.8.
    // Stored level 0 shows 1/5 and fills 0.2.
    const Case cases[] = {
        {8, 2, 999, "9/10", 0.8f, false, "999/1000", false},
        {9, 2, 1000, "10/10", 1.0f, true, "1000/1000", true},
        {0, 1, 0, "1/5", 0.2f, false, "0/1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelLabel);
        store.SetInt("level", c.level);
        store.SetInt("LevelChestReward", c.reward);
        store.SetInt("StarChestProgress", c.stars);
        Home().UpdateProgressChest();
        EXPECT_EQ(Home().TextLevelChestProgress->text, c.levelLabel);
        EXPECT_NEAR(Home().ImageProgressLevel->fillAmount, c.levelFill, 1e-5f);
        EXPECT_EQ(Home().ButtonLevelChest->interactable, c.levelFull);
        EXPECT_EQ(Home().LevelChestCompletePart->ActiveSelf(), c.levelFull);
        EXPECT_EQ(Home().LevelChestIncompletePart->ActiveSelf(), !c.levelFull);
        EXPECT_EQ(scene->Tweens().IsActive(Home().SequenceLevelChest), c.levelFull);
        EXPECT_EQ(Home().TextStarChestProgress->text, c.starLabel);
        EXPECT_EQ(Home().ButtonStarChest->interactable, c.starFull);
        EXPECT_EQ(scene->Tweens().IsActive(Home().SequenceStarChest), c.starFull);
    }
    // Refreshing a full chest replaces its pulse rather than adding a second one; the picture
    // peaks at 1.07 half a second into the pulse.
    store.SetInt("level", 9);
    Home().UpdateProgressChest();
    const TweenId first = Home().SequenceLevelChest;
    Seconds(0.25f);
    Home().UpdateProgressChest();
    EXPECT_FALSE(scene->Tweens().IsActive(first));
    EXPECT_TRUE(scene->Tweens().IsActive(Home().SequenceLevelChest));
    // Counted from the second refresh, this lands on the peak; a first pulse left running would be
    // 0.75 s in and already past it.
    Seconds(0.5f);
    EXPECT_NEAR(Home().LevelChestImage->transform().LocalScale().x, 1.07f, 0.01f);
}

TEST_F(StateHomeTest, EnteringShowsTheNextLevelAndTheBalance) {
    store.SetInt("level", 11);
    store.SetInt("diamond", 345);
    // Home was already showing when the values were planted, so it is left and entered again to
    // fill the labels.
    SwitchTo("Game");
    SwitchTo("Home");
    EXPECT_EQ(Home().TextLevel->text, "LEVEL 12");
    EXPECT_EQ(Home().CoinQuanlity->text, "345");
}

TEST_F(StateHomeTest, TheCoinLabelIsRefreshedWhenAnyPopupCloses) {
    Open("Shop");
    store.SetInt("diamond", 77);
    Manager().ExitPopUp();
    // Read with no wait after the close: the label changes within the call, not when the exit
    // animation ends.
    EXPECT_EQ(Home().CoinQuanlity->text, "77");
}
