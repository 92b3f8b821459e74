#include "screens/StateFail.h"

#include "endlevel/EndLevelFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateFailTest : public EndLevelFixture {};

TEST_F(StateFailTest, OpeningPlaysTheLoseTune) {
    manager->LoadPopup("Fail");
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Lose Orchestral"});
}

TEST_F(StateFailTest, RestartStartsTheLevelJustLost) {
    int starts = 0;
    for (int level : {0, 1, 2, 3, 12}) {
        SCOPED_TRACE(level);
        GameData::SetInt("level", level);
        fail->OnRestartClicked();
        EXPECT_EQ(LevelStarts(), ++starts);
        EXPECT_EQ(GameData::GetCurrentLevel(), level);
    }
}

TEST_F(StateFailTest, HomeGoesHomeInRealTimeEvenWhileTheGameIsStopped) {
    manager->LoadPopup("Fail");
    Tick(0.5f);  // its opening is over
    GiveTheLevelAnObject();
    scene.Time().SetTimeScale(0);
    fail->OnHomeClicked();
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(LevelPutAway());
}

TEST_F(StateFailTest, BackKeyDoesNothing) {
    manager->LoadPopup("Fail");
    fail->OnKeyBack();
    Tick(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Fail"});
    EXPECT_FALSE(HomeShown());
}

}  // namespace
