#include "screens/StateClear.h"

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/UiText.h"
#include "profile/TimeFromEventHelper.h"
#include "services/RatingCotroller.h"
#include "endlevel/EndLevelFixture.h"
#include "screens/PlaySceneFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateClearTest : public EndLevelFixture {
protected:
    explicit StateClearTest(bool withLevel = false) : EndLevelFixture(withLevel) {}
    bool PanelInteractable() const { return CanvasGroup::InteractableAt(clear->ButtonNext->gameObject()); }
};

// On the whole play scene: the level just won is started first, as the game starts it, so
// the level controller names it (the rating offer reads it there).
class StateClearAfterALevelTest : public StateClearTest {
protected:
    StateClearAfterALevelTest() : StateClearTest(true) {}
};

// The pop-up over a level in play on the whole play scene: going home puts the level's
// objects away, so the ball empties.
class StateClearInPlayTest : public PlaySceneFixture {
protected:
    StateClear& Popup() { return static_cast<StateClear&>(*StateManager::I().FindPopupByName("Clear")); }
    bool HomeShown() { return StateManager::I().FindStateByName("Home")->IsShown(); }
};

TEST_F(StateClearTest, ProgressRisesFromTheBarBeforeTheWinToTheBarAfterIt) {
    WinLevel(20);
    GameData::SetInt("totalPack", 3);  // the next pack needs 10 wins
    GameData::SetInt("levelProgressUnlockPack", 3);
    manager->LoadPopup("Clear");
    EXPECT_EQ(clear->ProgressText->text, "%20");
    EXPECT_FLOAT_EQ(clear->ProgressImage->fillAmount, 0.2f);
    EXPECT_FALSE(PanelInteractable());
    Tick(0.8f);
    EXPECT_GT(clear->ProgressImage->fillAmount, 0.2f);
    EXPECT_LT(clear->ProgressImage->fillAmount, 0.3f);
    Tick(0.55f);
    EXPECT_EQ(clear->ProgressText->text, "%30");
    EXPECT_FLOAT_EQ(clear->ProgressImage->fillAmount, 0.3f);
    EXPECT_TRUE(PanelInteractable());
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Win Orchestral"});
}

TEST_F(StateClearTest, ProgressJustResetShowsZeroAndTakesTouchesAtOnce) {
    WinLevel(1);
    GameData::SetInt("totalPack", 1);
    manager->LoadPopup("Clear");
    EXPECT_EQ(clear->ProgressText->text, "%0");
    EXPECT_FLOAT_EQ(clear->ProgressImage->fillAmount, 0);
    EXPECT_TRUE(PanelInteractable());
}

TEST_F(StateClearTest, EveryPackOpenShowsTheNoPackPartWithoutAnimation) {
    WinLevel(500);
    GameData::SetInt("totalPack", 31);
    manager->LoadPopup("Clear");
    EXPECT_FALSE(clear->HasPackToUnlockPart->ActiveSelf());
    EXPECT_TRUE(clear->NoPackToUnlockPart->ActiveSelf());
    EXPECT_TRUE(PanelInteractable());
}

TEST_F(StateClearTest, ChestReadyReplacesNext) {
    struct Case {
        int starChest;
        int level;  // "level" after the win
        int levelChestReward;
        bool ready;
    };
    const Case cases[] = {
        {1000, 2, 1, true}, {999, 2, 1, false}, {0, 4, 1, true}, {0, 3, 1, false}, {0, 9, 2, true}, {0, 8, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chest " << c.starChest << " level " << c.level);
        GameData::SetInt("StarChestProgress", c.starChest);
        GameData::SetInt("level", c.level);
        GameData::SetInt("LevelChestReward", c.levelChestReward);
        clear->OnEnter(true);
        EXPECT_EQ(clear->RewardReady->ActiveSelf(), c.ready);
        EXPECT_EQ(clear->ButtonNext->gameObject().ActiveSelf(), !c.ready);
    }
}

TEST_F(StateClearAfterALevelTest, NextAfterLevelOneOffersTheRatingOncePerDay) {
    GameData::SetInt("totalPack", 31);
    WinLevel(1);
    const int started = LevelStarts();
    manager->LoadPopup("Clear");
    Tick(0.5f);  // its opening is over
    Click(*clear->ButtonNext);
    EXPECT_EQ(Top(), "Rating");
    EXPECT_TRUE(TimeFromEventHelper::GetDateTimeExecuteEvent(RatingCotroller::RATING_KEY).has_value());
    EXPECT_EQ(LevelStarts(), started) << "the offer comes instead of the next level";

    // The second "Clear" of the run, the same day: no second offer; the way to the next
    // level goes on as without it.
    Tick(0.5f);
    WinLevel(2);
    manager->ExitPopUp();
    Tick(0.5f);
    manager->LoadPopup("Clear");
    EXPECT_EQ(clear->count, 2);
    Tick(0.5f);
    Click(*clear->ButtonNext);
    EXPECT_EQ(Top(), "StateBoosterSelect");
}

TEST_F(StateClearAfterALevelTest, NextStartsALowLevelAtOnceAndALaterOneThroughBoosterSelection) {
    struct Case {
        int justWon;
        bool rated;
        bool startsAtOnce;  // else "Clear" closes and booster selection opens
    };
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, false, false}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justWon);
        GameData::SetFlag("rate", c.rated);
        // The first level chest claimed, so that no chest waiting takes Next's place.
        GameData::SetInt("LevelChestReward", 2);
        WinLevel(c.justWon);
        int starts = LevelStarts();
        manager->ExitPopUpAll();
        Tick(0.5f);
        manager->LoadPopup("Clear");
        Tick(1.5f);  // its opening and the progress bar's rise are over
        clear->count = 0;  // first opening of the run: only level index 1 would offer it
        Click(*clear->ButtonNext);
        // A second press, as a quick double tap: "Clear" is closing.
        Click(*clear->ButtonNext);
        Tick(0.5f);  // "Clear" has closed
        if (c.startsAtOnce) ++starts;
        EXPECT_EQ(LevelStarts(), starts) << "one start for the double tap";
        EXPECT_EQ(OpenPopups(), c.startsAtOnce ? std::vector<std::string>{}
                                                : std::vector<std::string>{"StateBoosterSelect"});
        EXPECT_FALSE(clear->ButtonNext->interactable);
    }
}

TEST_F(StateClearInPlayTest, HomeClosesThenGoesHomeOnTheNextFrame) {
    Build({{"level", 5}, {"totalPack", 31}});
    Play(5);
    StateManager::I().LoadPopup("Clear");
    Seconds(0.5f);  // its opening is over
    ASSERT_FALSE(GameManager::I().DragableObjects().empty());
    Click(*Popup().ButtonHome);
    EXPECT_FALSE(HomeShown());
    Frames(1);
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(GameManager::I().DragableObjects().empty());
    Seconds(0.5f);
    EXPECT_TRUE(OpenPopups().empty());
}

}  // namespace
