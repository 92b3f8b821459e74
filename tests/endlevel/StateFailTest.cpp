/*
 * Checks what the lose pop-up "Fail" does when it opens and on each way out of it: the tune, a
 * restart, going home and the back key. The tune, restart and back key tests drive the pop-up
 * manager on the end-level fixture, while the home test runs on a real level in the play scene,
 * since it also has to see that level's objects put away. The tests wait half a second after
 * opening the pop-up before they press anything.
 */
#include "screens/StateFail.h"

#include "endlevel/EndLevelFixture.h"
#include "screens/PlaySceneFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateFailTest : public EndLevelFixture {};

// The pop-up over a level in play on the whole play scene: going home puts the level's
// objects away, so the ball empties.
class StateFailInPlayTest : public PlaySceneFixture {
protected:
    // The cast is unchecked and the lookup result is dereferenced at once, so the scene must be
    // built before this is called.
    StateFail& Popup() { return static_cast<StateFail&>(*StateManager::I().FindPopupByName("Fail")); }
    bool HomeShown() { return StateManager::I().FindStateByName("Home")->IsShown(); }
};

TEST_F(StateFailTest, OpeningPlaysTheLoseTune) {
    manager->LoadPopup("Fail");
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Lose Orchestral"});
}

TEST_F(StateFailTest, RestartStartsALowLevelAtOnceAndALaterOneThroughBoosterSelection) {
    // Counts over the whole loop: levels 0, 1 and 2 raise it to 1, 2 and 3, and levels 3 and 12
    // must leave it at 3.
    int starts = 0;
    for (int level : {0, 1, 2, 3, 12}) {
        SCOPED_TRACE(level);
        GameData::SetInt("level", level);
        // Clears what the previous round left open, such as booster selection, which would
        // otherwise still be listed among the open pop-ups.
        manager->ExitPopUpAll();
        Tick(0.5f);
        manager->LoadPopup("Fail");
        Tick(0.5f);
        Click(*fail->ButtonRestart);
        Tick(0.5f);  // "Fail" has closed
        const bool atOnce = level <= 2;
        if (atOnce) ++starts;
        EXPECT_EQ(LevelStarts(), starts);
        EXPECT_EQ(OpenPopups(), atOnce ? std::vector<std::string>{} : std::vector<std::string>{"StateBoosterSelect"});
        EXPECT_EQ(GameData::GetCurrentLevel(), level) << "the level just lost";
    }
}

TEST_F(StateFailInPlayTest, HomeGoesHomeInRealTimeEvenWhileTheGameIsStopped) {
    Build({{"level", 5}});
    Play(5);
    StateManager::I().LoadPopup("Fail");
    Seconds(0.5f);  // its opening is over
    ASSERT_FALSE(GameManager::I().DragableObjects().empty());
    // Stopped only after the opening has run, so just the way home has to work without game time.
    scene->Time().SetTimeScale(0);
    Click(*Popup().ButtonHome);
    Frames(1);
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(GameManager::I().DragableObjects().empty());
}

TEST_F(StateFailTest, BackKeyDoesNothing) {
    manager->LoadPopup("Fail");
    Tick(0.5f);  // its opening is over
    PressBack();
    Tick(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Fail"});
    EXPECT_FALSE(HomeShown());
}

}  // namespace
