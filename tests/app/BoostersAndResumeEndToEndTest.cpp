// End to end on the whole game, through the driver and the real pointer routing: the
// boosters in play and their tutorials, the choice before a level and the shops behind it,
// and a level that survives the game being closed and opened again on the same profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameSession.h"

using namespace pl;
using namespace pl::test;
using Json = Driver::Json;

namespace {

class BoostersAndResume : public ::testing::Test, protected E2EBackends {
protected:
    BoostersAndResume() : session(std::make_unique<GameSession>(static_cast<E2EBackends&>(*this))) {}

    GameSession& S() { return *session; }
    // The game closed (it hears so and saves), then opened again on the same profile.
    void QuitAndReopen() {
        S().Run(Json{{"do", "quit"}});
        session.reset();
        session = std::make_unique<GameSession>(static_cast<E2EBackends&>(*this), 11);
        S().Seconds(1);
        ASSERT_EQ(S().State("screen"), "Home");
    }
    void SetProfile(const Json& values) { S().Run(Json{{"do", "profile"}, {"set", values}}); }
    Json Profile() { return S().State("profile"); }
    int ObjectCount() {
        int n = 0;
        const Json objects = S().State("level")["objects"];
        for (const auto& [kind, count] : objects.items()) n += count.get<int>();
        return n;
    }
    // Home's Play, through the choice before the level where there is one.
    void PlayFromHome() {
        S().Click("Home/ButtonPlay");
        if (S().PopupOpen("StateBoosterSelect")) S().Click("StateBoosterSelect/ButtonPlay");
        S().Seconds(4);
        ASSERT_FALSE(S().State("level")["isSpawning"].get<bool>());
    }
    // Plays the level at `level` from home until three different kinds sit in the tray and
    // 40 s have gone from its clock; returns the level as the driver sees it then.
    Json PlayIntoTheLevel(int level) {
        SetProfile(Json{{"level", level}});
        PlayFromHome();
        const Json objects = S().State("level")["objects"];
        int tapped = 0;
        for (const auto& [kind, count] : objects.items()) {
            if (tapped == 3) break;
            if (S().TapKind(std::stoi(kind))) ++tapped;
        }
        EXPECT_EQ(tapped, 3);
        const float start = S().State("clock")["max"].get<float>();
        const float gone = start - S().State("clock")["remain"].get<float>();
        S().Seconds(40 - gone);
        return S().State("level");
    }

    std::unique_ptr<GameSession> session;
};

}  // namespace

TEST_F(BoostersAndResume, HintAndFreezeFromTheirButtonsEndTheirTutorials) {
    // Level index 4: the Hint tutorial holds the level until the player uses a Hint.
    SetProfile(Json{{"level", 4}});
    PlayFromHome();
    S().Shot("hint-tutorial");
    const Json clock = S().State("clock");
    S().Seconds(2);
    EXPECT_FLOAT_EQ(S().State("clock")["remain"].get<float>(), clock["remain"].get<float>())
        << "the clock waits for the tutorial";
    const int before = ObjectCount();
    S().Click("Game/ButtonHint");
    S().Seconds(1);
    EXPECT_EQ(ObjectCount(), before - 3) << "the Hint completed a triple";
    EXPECT_EQ(Profile()["hint"], 4);
    EXPECT_EQ(Profile()["usedHint"], 1);
    S().Seconds(2);
    EXPECT_LT(S().State("clock")["remain"].get<float>(), clock["remain"].get<float>()) << "the clock runs again";

    // Level index 9: the Freeze tutorial, and the Freeze stops the clock.
    S().Click("Game/ButtonPause");
    S().Click("Pause/ButtonHome");
    SetProfile(Json{{"level", 9}});
    PlayFromHome();
    S().Click("Game/ButtonFreeze");
    const Json frozen = S().State("clock");
    EXPECT_TRUE(frozen["isFreeze"].get<bool>());
    S().Seconds(5);
    EXPECT_EQ(S().State("clock")["label"], frozen["label"]) << "frozen";
    EXPECT_EQ(Profile()["freeze"], 4);
    EXPECT_EQ(Profile()["usedFreeze"], 1);
    EXPECT_EQ(Profile()["useFreezeCount"], 1);
}

TEST_F(BoostersAndResume, ALockedBoosterSwitchedOnIsNeverSpent) {
    // Left on from long ago; at level index 3 the Magnet is still locked.
    SetProfile(Json{{"level", 3}, {"magnetActive", 1}, {"timeActive", 1}});
    S().Click("Home/ButtonPlay");
    ASSERT_TRUE(S().PopupOpen("StateBoosterSelect")) << "the choice comes first from level index 3";
    S().Click("StateBoosterSelect/ButtonPlay");
    S().Seconds(4);
    EXPECT_EQ(ObjectCount(), 57) << "19 kinds, none pulled out by a Magnet";
    EXPECT_EQ(Profile()["magnet"], 3);
    EXPECT_EQ(Profile()["timeBooster"], 3);
    EXPECT_EQ(S().State("clock")["max"], 390);
}

TEST_F(BoostersAndResume, AMagnetBoughtInItsShopStartsTheLevel) {
    // Level index 14: the Magnet is unlocked; none left, 500 coins.
    SetProfile(Json{{"level", 14}, {"magnet", 0}, {"diamond", 500}});
    S().Click("Home/ButtonPlay");
    ASSERT_TRUE(S().PopupOpen("StateBoosterSelect"));
    S().Click("StateBoosterSelect/ButtonMagnet");
    ASSERT_TRUE(S().WaitForPopup("StateShopMagnet")) << S().State("popups").dump();
    EXPECT_FALSE(S().PopupOpen("StateBoosterSelect"));
    S().Click("StateShopMagnet/ButtonBuy");
    ASSERT_TRUE(S().WaitForPopup("StateBoosterSelect"));
    EXPECT_EQ(Profile()["magnet"], 3);
    EXPECT_EQ(Profile()["diamond"], 310);
    EXPECT_EQ(Profile()["magnetActive"], 0) << "buying does not switch it on";
    // Reopened from the shop: the only way on is into the level.
    const Json close = S().driver.Execute(Json{{"do", "click"}, {"path", "StateBoosterSelect/ButtonClose"}});
    EXPECT_FALSE(close.value("ok", true)) << close.dump();

    S().Click("StateBoosterSelect/ButtonMagnet");
    EXPECT_EQ(Profile()["magnetActive"], 1);
    S().Shot("booster-selection-magnet-on");
    S().Click("StateBoosterSelect/ButtonPlay");
    S().Seconds(4);
    // Level index 14: 28 x 1.2 = 33 kinds; the Magnet took five of them.
    EXPECT_EQ(S().State("level")["objects"].size(), 28u);
    EXPECT_EQ(Profile()["magnet"], 2);
}

TEST_F(BoostersAndResume, ALevelLeftByClosingTheGameComesBackWhole) {
    const Json before = PlayIntoTheLevel(7);
    ASSERT_EQ(before["tray"].size(), 3u);
    const Json clock = S().State("clock");
    EXPECT_NEAR(clock["max"].get<float>() - clock["remain"].get<float>(), 40, 0.05);

    S().Run(Json{{"do", "background"}});
    EXPECT_FALSE(Profile()["gameData"].get<std::string>().empty()) << "sent away: saved";
    S().Seconds(3);
    S().Run(Json{{"do", "foreground"}});
    EXPECT_FLOAT_EQ(S().State("clock")["remain"].get<float>(), clock["remain"].get<float>())
        << "nothing ran in the background";

    QuitAndReopen();
    S().Seconds(2.5f);
    S().Run(Json{{"do", "click"}, {"path", "Home/ButtonPlay"}});
    EXPECT_FALSE(S().PopupOpen("StateBoosterSelect")) << "a level in progress is resumed, not chosen for";
    // The rebuild starts half a second later and places four objects a frame.
    for (int i = 0; i < 120; ++i) {
        const Json level = S().State("level");
        if (level["isStarted"].get<bool>() && !level["isSpawning"].get<bool>()) break;
        S().Run(Json{{"do", "frames"}, {"n", 1}});
    }
    const Json after = S().State("level");
    EXPECT_EQ(after["current"], 7);
    EXPECT_FALSE(after["isSpawning"].get<bool>());
    EXPECT_EQ(after["objects"], before["objects"]) << "the same kinds in the ball";
    EXPECT_EQ(after["tray"], before["tray"]) << "the same tray";
    EXPECT_NEAR(S().State("clock")["remain"].get<float>(), clock["remain"].get<float>(), 0.05) << "the same clock";

    S().Seconds(1);
    S().Shot("restored-level");

    // And it plays on to the finish of a triple. The restored pile rests, so the tray's own
    // kinds may lie buried; the careful player takes what it can reach, and the tray holds
    // three objects more than the taps made once a triple has merged.
    int taps = 0;
    for (int round = 0; round < 8 && taps < 4; ++round) {
        taps += S().PlayToTheEnd(1);
        S().Seconds(0.6f);
        if (S().State("level")["tray"].size() == size_t(taps)) break;
    }
    EXPECT_GT(taps, 0);
    EXPECT_EQ(S().State("level")["tray"].size(), size_t(taps)) << "a triple merged";
}

TEST_F(BoostersAndResume, ADamagedSavedLevelIsDiscardedAndTheLevelStartsAfresh) {
    PlayIntoTheLevel(7);
    QuitAndReopen();
    const std::string saved = Profile()["gameData"].get<std::string>();
    ASSERT_FALSE(saved.empty());
    SetProfile(Json{{"gameData", saved.substr(0, saved.size() - 40)}});
    S().Run(Json{{"do", "log"}});

    S().Click("Home/ButtonPlay");
    S().Seconds(4);
    const Json level = S().State("level");
    EXPECT_EQ(level["current"], 7);
    EXPECT_FALSE(level["isSpawning"].get<bool>());
    EXPECT_TRUE(level["tray"].empty());
    EXPECT_EQ(ObjectCount(), 72) << "a whole new level, not half a saved one";
    EXPECT_EQ(S().State("clock")["max"], 600);
    EXPECT_TRUE(Profile()["gameData"].get<std::string>().empty());
    int discarded = 0;
    const Json lines = S().Run(Json{{"do", "log"}})["lines"];
    for (const Json& line : lines) {
        discarded += line["text"].get<std::string>().find("cannot be restored") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(discarded, 1);
}

TEST_F(BoostersAndResume, PauseStopsTheLevelAndItsResumeButtonHandsItBack) {
    SetProfile(Json{{"level", 2}});
    PlayFromHome();
    S().Click("Game/ButtonPause");
    ASSERT_TRUE(S().PopupOpen("Pause"));
    const Json paused = S().State("clock");
    S().Seconds(3);
    EXPECT_EQ(S().State("clock")["remain"], paused["remain"]) << "the clock stands while paused";
    EXPECT_TRUE(S().State("level")["disableTouch"].get<bool>());

    S().Click("Pause/ButtonResume");
    S().Seconds(1);
    EXPECT_FALSE(S().PopupOpen("Pause"));
    EXPECT_FALSE(S().State("level")["disableTouch"].get<bool>());
    EXPECT_LT(S().State("clock")["remain"].get<float>(), paused["remain"].get<float>()) << "the clock runs again";
    const Json objects = S().State("level")["objects"];
    bool picked = false;
    for (const auto& [kind, count] : objects.items()) {
        if ((picked = S().TapKind(std::stoi(kind)))) break;
    }
    EXPECT_TRUE(picked) << "the ball takes taps again";
}
