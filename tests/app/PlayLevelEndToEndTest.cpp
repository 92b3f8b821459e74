// End to end through the driver protocol, on the whole game in a headless scene: the same
// JSON commands a tester types, with the real play scene, physics, raycasts and screens.
// A kind hidden behind others is reached the way a player would: by swiping the ball.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameSession.h"
#include "platform/GameObject.h"
#include "platform/UiText.h"

using namespace pl;
using namespace pl::test;
using Json = Driver::Json;

namespace {

class PlayLevelEndToEnd : public SessionTest<> {};

}  // namespace

TEST_F(PlayLevelEndToEnd, ClearsLevelOneByTappingEachKindThreeTimes) {
    StartLevel(1);
    const Json start = State("level")["objects"];
    ASSERT_EQ(start.size(), 12u) << "level 1 has 12 kinds";
    for (const auto& [kind, count] : start.items()) ASSERT_EQ(count.get<int>(), 3) << kind;

    const int taps = PlayToTheEnd(36);
    ASSERT_EQ(taps, 36) << "every object was tapped once";
    Seconds(0.5f);
    const Json level = State("level");
    EXPECT_TRUE(level["isComplete"].get<bool>());
    EXPECT_EQ(level["pairCount"], 0);
    EXPECT_TRUE(level["objects"].empty());
    EXPECT_EQ(State("profile")["level"], 2) << "the win advances the level";
    Seconds(6);
    bool clearShown = false;
    for (const Json& p : State("popups")) clearShown = clearShown || p == "Clear" || p == "NewPackProgress";
    EXPECT_TRUE(clearShown) << State("popups").dump();
}

TEST_F(PlayLevelEndToEnd, LosesLevelTwoToAFullTray) {
    StartLevel(2);
    const Json objects = State("level")["objects"];
    int tapped = 0;
    // A kind buried in the middle of the resting pile stays out of reach until the objects
    // around it are gone; the next kind is taken instead.
    for (const auto& [kind, count] : objects.items()) {
        if (tapped == 7) break;
        if (TapKind(std::stoi(kind))) ++tapped;
    }
    ASSERT_EQ(tapped, 7) << lastError;
    Seconds(0.5f);
    const Json level = State("level");
    EXPECT_EQ(level["tray"].size(), 7u);
    EXPECT_TRUE(level["isOutOfBox"].get<bool>());
    std::set<std::string> popups;
    for (const Json& p : State("popups")) popups.insert(p.get<std::string>());
    EXPECT_TRUE(popups.count("TimeUp")) << State("popups").dump();
}

// A new player's way round: the tutorial, level 1 with the first pack, the rating offer,
// level 2 through the star multiplier, then a loss on level 3 and home from "Fail".
TEST_F(PlayLevelEndToEnd, ANewPlayerFromTheTutorialToTheFirstLoss) {
    Seconds(1);
    ASSERT_EQ(State("screen"), "Home");
    Click("Home/ButtonPlay");
    Seconds(1.5f);
    ASSERT_EQ(State("level")["current"], 0) << "a new player starts with the tutorial";
    ASSERT_EQ(PlayToTheEnd(9), 9);
    ASSERT_TRUE(WaitForPopup("Clear")) << State("popups").dump();
    Click("Clear/ButtonNext");

    Seconds(4);
    ASSERT_EQ(State("level")["current"], 1) << State("popups").dump();
    ASSERT_EQ(PlayToTheEnd(36), 36) << State("level").dump() << State("popups").dump();
    ASSERT_TRUE(WaitForPopup("NewPackProgress")) << State("popups").dump();
    ASSERT_TRUE(WaitForPopup("NewPack")) << State("popups").dump();
    Click("NewPack/ButtonOK");
    ASSERT_TRUE(WaitForPopup("Clear")) << State("popups").dump();
    Click("Clear/ButtonNext");
    ASSERT_TRUE(WaitForPopup("Rating")) << State("popups").dump();
    Click("Rating/ButtonClose");

    Seconds(4);
    ASSERT_EQ(State("level")["current"], 2);
    ASSERT_EQ(PlayToTheEnd(48), 48);
    ASSERT_TRUE(WaitForPopup("StarMultiple", 60)) << State("popups").dump();
    Click("StarMultiple/ButtonClaim");
    ASSERT_TRUE(WaitForPopup("Clear")) << State("popups").dump();
    Click("Clear/ButtonNext");
    // From the fourth level on the pre-level choice comes between; both boosters are
    // still locked, so nothing is spent.
    ASSERT_TRUE(WaitForPopup("StateBoosterSelect")) << State("popups").dump();
    Click("StateBoosterSelect/ButtonPlay");

    Seconds(4);
    ASSERT_EQ(State("level")["current"], 3);
    // Seven different kinds fill the tray.
    const Json left = State("level")["objects"];
    int tapped = 0;
    for (const auto& [kind, count] : left.items()) {
        if (tapped == 7) break;
        if (TapKind(std::stoi(kind))) ++tapped;
    }
    ASSERT_EQ(tapped, 7) << State("level").dump();
    ASSERT_TRUE(WaitForPopup("TimeUp")) << State("popups").dump();
    for (int i = 0; i < 3 && !PopupOpen("Fail"); ++i) Click("TimeUp/ButtonNoThanks");
    ASSERT_TRUE(WaitForPopup("Fail")) << State("popups").dump();
    Click("Fail/ButtonHome");
    Seconds(2);
    EXPECT_EQ(State("screen"), "Home");

    const Json profile = State("profile");
    EXPECT_EQ(profile["level"], 3);
    // Start index: level 1 adds 3*10/4 = 7 (the pack unlocks only after it); level 2, the
    // first level with the new pack's eight kinds, adds 3*14/4 - 8 = 2.
    EXPECT_EQ(profile["startIndex"], 9);
    EXPECT_EQ(profile["totalPack"], 1);
    EXPECT_GT(profile["StarChestProgress"].get<int>(), 0);
    EXPECT_EQ(profile["rate"], 0) << "the rating offer was closed, not taken";
    EXPECT_EQ(profile["magnet"], 3);
    EXPECT_EQ(profile["timeBooster"], 3);
}

// Out of time: the house video plays to its end and is closed with its own button, and the
// level goes on with a fresh minute; then a full tray is paid off with coins, and the
// level is won.
TEST_F(PlayLevelEndToEnd, ContinuesByVideoAfterTimeUpAndByCoinsAfterAFullTrayThenWins) {
    Run(Json{{"do", "profile"}, {"set", {{"diamond", 250}}}});
    StartLevel(1);
    ASSERT_TRUE(State("ads")["available"].get<bool>()) << State("ads").dump();
    // Most of the level's 480 s pass in long frames; the rest as the app steps them.
    Run(Json{{"do", "frames"}, {"n", 1860}, {"dt", 0.25}});
    ASSERT_TRUE(WaitForPopup("TimeUp", 20)) << State("popups").dump() << State("clock").dump();
    const GameObject* twoOptions = scene.FindPath("TimeUp/Panel/FreePart");
    ASSERT_TRUE(twoOptions && twoOptions->ActiveInHierarchy()) << "the video continue beside the coins";

    Click("TimeUp/Panel/FreePart/VideoContinue");
    Json ads = State("ads");
    ASSERT_TRUE(ads["playing"].get<bool>()) << ads.dump();
    EXPECT_TRUE(ads["paused"].get<bool>());
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    Seconds(6);
    Shot("house-video");
    EXPECT_TRUE(State("ads")["playing"].get<bool>()) << "a video is about 15 s long";
    Seconds(9.5f);
    ASSERT_TRUE(State("ads")["ended"].get<bool>());
    Click("HouseVideo/Content/TopBar/ButtonClose");
    ads = State("ads");
    EXPECT_FALSE(ads["playing"].get<bool>());
    EXPECT_FALSE(ads["paused"].get<bool>());
    Seconds(1);
    EXPECT_FALSE(PopupOpen("TimeUp")) << State("popups").dump();
    const Json clock = State("clock");
    EXPECT_GT(clock["remain"].get<float>(), 50.0f) << clock.dump();
    EXPECT_EQ(State("profile")["ContinueCount"], 1);

    // Seven kinds fill the tray.
    const Json objects = State("level")["objects"];
    int tapped = 0;
    for (const auto& [kind, count] : objects.items()) {
        if (tapped == 7) break;
        if (TapKind(std::stoi(kind))) ++tapped;
    }
    ASSERT_EQ(tapped, 7) << State("level").dump();
    ASSERT_TRUE(WaitForPopup("TimeUp")) << State("popups").dump();
    // Today's free video continue is used: the coins alone.
    Click("TimeUp/Panel/CoinPart/ButtonCoinContinue");
    Seconds(1);
    EXPECT_FALSE(PopupOpen("TimeUp"));
    EXPECT_EQ(State("profile")["diamond"], 150);
    EXPECT_FALSE(State("level")["isOutOfBox"].get<bool>());
    EXPECT_TRUE(State("level")["tray"].empty()) << "the tray's objects went back into the ball";

    // And on to the win, paying again should the clock run out meanwhile.
    for (int round = 0; round < 3 && !State("level")["isComplete"].get<bool>(); ++round) {
        PlayToTheEnd(36);
        if (PopupOpen("TimeUp")) Click("TimeUp/Panel/CoinPart/ButtonCoinContinue");
        Seconds(0.5f);
    }
    EXPECT_TRUE(State("level")["isComplete"].get<bool>()) << State("level").dump();
    EXPECT_EQ(State("profile")["level"], 2);
}

// A player a few stars short of the star chest wins the tutorial, goes home, opens the now
// full chest, claims it and watches the coins count into the counter; then the ranking
// button signs in on its first tap and shows the level reached on the next.
TEST_F(PlayLevelEndToEnd, TheTutorialFillsTheStarChestWhoseClaimCountsIntoTheCounter) {
    Seconds(1);
    Run(Json{{"do", "profile"}, {"set", {{"StarChestProgress", 997}, {"diamond", 40}}}});
    Click("Home/ButtonPlay");
    Seconds(1.5f);
    ASSERT_EQ(PlayToTheEnd(9), 9);
    ASSERT_TRUE(WaitForPopup("Clear")) << State("popups").dump();
    Click("Clear/ButtonHome");
    Seconds(2);
    ASSERT_EQ(State("screen"), "Home");
    ASSERT_EQ(State("profile")["StarChestProgress"], 1000) << "the tutorial's stars filled it";

    const auto counter = [&] { return scene.FindPath("Home/CoinQuanlity")->GetComponent<UiText>()->text; };
    EXPECT_EQ(counter(), "40");
    Click("Home/ButtonStarChest");
    ASSERT_TRUE(PopupOpen("OpenChest")) << State("popups").dump();
    EXPECT_EQ(State("profile")["StarChestProgress"], 0);
    Click("OpenChest/ButtonClaim");
    EXPECT_FALSE(PopupOpen("OpenChest")) << "Claim closes it";
    const int coins = State("profile")["diamond"].get<int>();
    EXPECT_GE(coins, 46);
    EXPECT_LE(coins, 59);
    bool claimed = false;
    for (const Json& e : State("events")) claimed = claimed || e["name"] == "ClaimStarChest";
    EXPECT_TRUE(claimed);
    Seconds(1.5f);
    EXPECT_EQ(counter(), std::to_string(coins)) << "the counter caught up with the coins";
    Shot("home-after-claim");

    Click("Home/ButtonLeaderboard");
    EXPECT_FALSE(PopupOpen("Leaderboard")) << "the first tap signs in";
    Click("Home/ButtonLeaderboard");
    ASSERT_TRUE(PopupOpen("Leaderboard")) << State("popups").dump();
    Seconds(1);
    Shot("leaderboard");
    const GameObject* row = scene.FindPath("Leaderboard/Row0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(scene.FindPath("Leaderboard/Row0/Score")->GetComponent<UiText>()->text, "LEVEL 2");
    EXPECT_TRUE(scene.FindPath("Leaderboard/Row0/You")->ActiveSelf()) << "the local player's row is marked";
    Click("Leaderboard/ButtonClose");
    EXPECT_FALSE(PopupOpen("Leaderboard"));
}
