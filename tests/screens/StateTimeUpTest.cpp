#include "screens/StateTimeUp.h"

#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "screens/ScreensFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateTimeUpTest : public ScreensFixture {
protected:
    StateTimeUpTest() { SwitchTo("Game"); }
    StateTimeUp& TimeUp() { return *Manager().StateTimeUp; }
    float SadHeight() { return TimeUp().SadStarparent->sizeDelta.y; }
};

}  // namespace

TEST(StateTimeUpFlag, IsSceneScopedAndFalseInANewScene) {
    {
        Scene first;
        EXPECT_FALSE(StateTimeUp::IsTimeUp());
        StateTimeUp::SetIsTimeUp(true);
        EXPECT_TRUE(StateTimeUp::IsTimeUp());
    }
    Scene second;
    EXPECT_FALSE(StateTimeUp::IsTimeUp());
}

TEST_F(StateTimeUpTest, TheHeadingSaysWhyTheLevelStopped) {
    for (bool timeUp : {true, false}) {
        StateTimeUp::SetIsTimeUp(timeUp);
        Open("TimeUp");
        EXPECT_EQ(TimeUp().TimeUpPart->ActiveSelf(), timeUp);
        EXPECT_EQ(TimeUp().NoMovePart->ActiveSelf(), !timeUp);
        Manager().ExitPopUp();
        Seconds(0.5f);
    }
}

TEST_F(StateTimeUpTest, TheDeclineCannotBePressedInTheFirstTwoSeconds) {
    Open("TimeUp");
    Seconds(1.4f);  // 1.8 s after opening
    EXPECT_FALSE(TimeUp().NoThanksCanvasgroup->blocksRaycasts);
    Tap("TimeUp/ButtonNoThanks");
    Seconds(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"TimeUp"});
    Seconds(0.6f);
    EXPECT_TRUE(TimeUp().NoThanksCanvasgroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(TimeUp().NoThanksCanvasgroup->alpha, 1.0f);
}

TEST_F(StateTimeUpTest, DecliningWithoutStarsOpensFailAtOnce) {
    Game().StarCount = 0;
    Open("TimeUp");
    Seconds(2.5f);
    Tap("TimeUp/ButtonNoThanks");
    Seconds(0.6f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Fail"});
    EXPECT_FALSE(WasPlayed("GameOver"));
    EXPECT_TRUE(WasPlayed("Lose Orchestral"));
}

TEST_F(StateTimeUpTest, DecliningWithStarsFirstShowsWhatIsLostThenFails) {
    Game().StarCount = 3;
    StateTimeUp::SetIsTimeUp(false);
    Open("TimeUp");
    EXPECT_FLOAT_EQ(SadHeight(), 0.0f);
    Seconds(2.5f);
    Tap("TimeUp/ButtonNoThanks");
    Seconds(0.4f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"TimeUp"});
    EXPECT_TRUE(WasPlayed("GameOver"));
    EXPECT_EQ(TimeUp().SadStarQuantity->text, "3");
    EXPECT_EQ(TimeUp().SadStarLost->text, "stars lost");
    EXPECT_FLOAT_EQ(SadHeight(), TimeUp().SadStarParentHeight);
    Tap("TimeUp/ButtonNoThanks");
    Seconds(0.6f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Fail"});

    // The next opening starts collapsed again.
    Manager().ExitPopUp();
    Seconds(0.5f);
    Open("TimeUp");
    EXPECT_FLOAT_EQ(SadHeight(), 0.0f);
}

TEST_F(StateTimeUpTest, OneStarAboutToBeLostIsSaidInTheSingular) {
    Game().StarCount = 1;
    StateTimeUp::SetIsTimeUp(false);
    Open("TimeUp");
    Seconds(2.5f);
    Tap("TimeUp/ButtonNoThanks");
    Seconds(0.4f);
    EXPECT_EQ(TimeUp().SadStarQuantity->text, "1");
    EXPECT_EQ(TimeUp().SadStarLost->text, "star lost");
}

TEST_F(StateTimeUpTest, TheCoinBalanceIsRewrittenWheneverAPopupCloses) {
    store.SetInt("diamond", 40);
    Open("TimeUp");
    EXPECT_EQ(TimeUp().CoinValue->text, "40");
    Open("Shop");
    store.SetInt("diamond", 140);
    Manager().ExitPopUp();
    EXPECT_EQ(TimeUp().CoinValue->text, "140");
}
