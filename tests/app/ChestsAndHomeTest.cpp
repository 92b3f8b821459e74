// The chests and the rest of the home screen on the whole play scene, pressed through the
// pointer routing as a finger would: the chest pop-up's opening and reward, the claim, the
// coin flight into home's counter, the tray hidden on home, and the remote level
// correction.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/PlaySceneBuilder.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ScratchDir.h"
#include "platform/TextFile.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "presentation/CoinFlight.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"
#include "screens/StateHome.h"
#include "screens/StateLeaderboard.h"
#include "screens/StateManager.h"
#include "screens/StateOpenChest.h"
#include "services/AnalyticsEventLog.h"
#include "services/AnonymousAuth.h"
#include "services/AnonymousSignIn.h"
#include "services/LocalLeaderboardService.h"
#include "services/RemoteConfigMgr.h"
#include "support/PlaySceneTest.h"

using namespace pl;

namespace {

// Runs the home screen and its chest pop-up on a scene built from a chosen profile. A test seeds
// the profile, builds the scene, then acts by tapping object paths or calling a state directly,
// and lets time pass in seconds or single frames. Results are read back from three places: the
// stored profile, the objects on screen and the app's event log. Chest and Home look their state
// up in the current scene, so they are used only after a build, and a test that reopens the scene
// builds again before asking for them.
class ChestsAndHome : public test::PlaySceneTest {
protected:
    ChestsAndHome() : PlaySceneTest(11) {}

    // Hides the base's Build and adds half a second before the first input. A test that passes its
    // own PlaySceneDef has to name the base version and do its own waiting.
    void Build(const std::map<std::string, int>& profile = {}) {
        PlaySceneTest::Build(profile);
        Seconds(0.5f);
    }

    StateOpenChest& Chest() { return *At("OpenChest").GetComponent<StateOpenChest>(); }
    StateHome& Home() { return *StateManager::I().StateHome; }
    std::string CoinLabel() { return Home().CoinQuanlity->text; }
    int Events(const char* name) { return AnalyticsEventLog::I().Count(AnalyticsEventLog::kApp, name); }
    // Counts coins handed out by the pool and not yet returned. When no pool exists for the prefab
    // the answer is zero, so it can be asked before the first flight.
    int FlyingCoins() {
        const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(Home().coinPrefab);
        return pool ? int(pool->SpawnedCount()) : 0;
    }
};

}  // namespace

TEST_F(ChestsAndHome, TheStarChestOpensSquashesRevealsAndIsLeftOnlyByClaim) {
    Build({{"StarChestProgress", 1000}, {"diamond", 40}});
    ASSERT_TRUE(At("Home/Panel/ButtonStarChest").GetComponent<Button>()->interactable);
    Tap("Home/Panel/ButtonStarChest");
    ASSERT_TRUE(PopupOpen("OpenChest"));
    EXPECT_EQ(GameData::GetStarChestProgress(), 0) << "emptied when it opens";
    EXPECT_EQ(GameData::GetInt("ClaimStarChestTime"), 1);
    StateOpenChest& chest = Chest();
    EXPECT_EQ(chest.Title->text, "STAR CHEST");
    EXPECT_EQ(chest.ImageChest->sprite, "icon_chest_star_closed");
    // Reward and claim button start hidden. These two zeros are the baseline for the full scale
    // and full alpha checked further down.
    EXPECT_EQ(chest.CanvasGroupReward->transform().LocalScale().x, 0.0f);
    EXPECT_EQ(chest.ButtonClaimCvg->alpha, 0.0f);

    // The squash: between 0.5 s and 0.8 s the chest is pressed flat.
    float lowest = 1;
    // Sampled frame by frame because the squash springs back; one look at the end would find the
    // chest at its normal height again.
    for (int i = 0; i < 56; ++i) {
        Frames(1);
        lowest = std::min(lowest, chest.ImageChest->transform().LocalScale().y);
    }
    EXPECT_LT(lowest, 0.9f) << "squashed (the swings are faster than the frames, so the deepest is not always sampled)";
    EXPECT_EQ(chest.ImageChest->sprite, "icon_chest_star_open") << "open at 0.65 s";
    EXPECT_TRUE(WasPlayed("Decide"));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(chest.CanvasGroupReward->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(chest.TextCoinQuanlity->text, "+" + std::to_string(chest.coinReward));

    // The back key does nothing here; Claim is the way out.
    scene->GetInput().FeedBackKey();
    // The wait gives a back key that was wrongly accepted time to close the pop-up, and lets the
    // claim button fade in fully before it is tapped.
    Seconds(0.5f);
    EXPECT_TRUE(PopupOpen("OpenChest"));
    EXPECT_EQ(chest.ButtonClaimCvg->alpha, 1.0f);
    const int reward = chest.coinReward;
    // Read just before the tap, so the differences below hold what the claim gave and nothing
    // else.
    const int hint = GameData::GetHint(), freeze = GameData::GetFreeze();
    Tap("OpenChest/Panel/ButtonClaimCvg/ButtonClaim");
    const int gotHint = GameData::GetHint() - hint, gotFreeze = GameData::GetFreeze() - freeze;
    // The drawn case is not fixed by the test, so the expected hints and freezes are looked up
    // from the case the pop-up reports. Case 2, for example, must give two hints and no freeze; an
    // unknown case makes at() throw.
    const std::map<int, std::pair<int, int>> byCase = {{1, {1, 1}}, {2, {2, 0}}, {3, {0, 2}}};
    EXPECT_EQ(std::make_pair(gotHint, gotFreeze), byCase.at(chest.caseIndex));
    EXPECT_EQ(GameData::GetGem(), 40 + reward) << "credited at once";
    EXPECT_EQ(Events("ClaimStarChest"), 1);
    EXPECT_EQ(Events("ClaimLevelChest"), 0);
    // A second tap as the pop-up closes pays nothing more.
    Tap("OpenChest/Panel/ButtonClaimCvg/ButtonClaim");
    // The direct call goes around the pointer routing, so the claim itself has to refuse a repeat;
    // a blocked or disabled button would not be enough.
    chest.OnClaimClick();
    EXPECT_EQ(GameData::GetGem(), 40 + reward);
    EXPECT_EQ(GameData::GetHint() - hint, gotHint);
    EXPECT_EQ(Events("ClaimStarChest"), 1);
    Seconds(0.5f);
    EXPECT_FALSE(PopupOpen("OpenChest"));
}

TEST_F(ChestsAndHome, TheClaimsCoinsFlyIntoTheCounterWhichCountsUp) {
    Build({{"StarChestProgress", 1000}, {"diamond", 40}});
    Tap("Home/Panel/ButtonStarChest");
    Seconds(1.5f);
    const int reward = Chest().coinReward;
    Tap("OpenChest/Panel/ButtonClaimCvg/ButtonClaim");
    haptics.Clear();  // the button's own press
    EXPECT_TRUE(StateManager::I().IsShieldOn());
    EXPECT_EQ(CoinLabel(), "40") << "the counter waits for the coins";
    Seconds(0.15f);
    // Each coin of the reward gets one sprite, up to ten: a reward of 6 launches 6, a reward of 14
    // launches 10.
    EXPECT_EQ(FlyingCoins(), std::min(reward, 10));
    Seconds(0.6f);
    EXPECT_EQ(CoinLabel(), "40");
    // Counting: values between, never past the balance.
    std::set<int> shown;
    // The set is sorted and drops repeats, so its first and last elements are the lowest and
    // highest numbers shown. More than two distinct values proves there was a step between the old
    // and the new balance, and a highest value equal to the balance rules out overshoot.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        shown.insert(std::stoi(CoinLabel()));
    }
    EXPECT_GT(shown.size(), 2u) << "counted, not jumped";
    EXPECT_EQ(*shown.rbegin(), 40 + reward);
    EXPECT_GE(*shown.begin(), 40);
    EXPECT_TRUE(WasPlayed("Coin Fountain"));
    EXPECT_EQ(FlyingCoins(), 0) << "every coin landed and went back to the pool";
    EXPECT_EQ(int(haptics.Pulses().size()), std::min(reward, 10)) << "one light tap per coin";
    EXPECT_FALSE(StateManager::I().IsShieldOn());
    EXPECT_EQ(CoinLabel(), std::to_string(40 + reward));
}

TEST_F(ChestsAndHome, AFlightOfTwentyFiveFliesTenAndAFlightOfNothingFliesNone) {
    Build({{"diamond", 5}});
    // The call credits the profile itself: 5 + 25 is 30 before any frame has run, and the label
    // follows only when the coins arrive.
    Home().DoAnimIncreaseGem(25);
    EXPECT_EQ(GameData::GetGem(), 30);
    Seconds(0.15f);
    EXPECT_EQ(FlyingCoins(), 10);
    Seconds(1.5f);
    EXPECT_EQ(CoinLabel(), "30");
    // With no coin to land, nothing in flight can end the animation, yet the input shield still
    // has to come off.
    Home().DoAnimIncreaseGem(0);
    Seconds(0.15f);
    EXPECT_EQ(FlyingCoins(), 0);
    Seconds(1.5f);
    EXPECT_FALSE(StateManager::I().IsShieldOn());
}

TEST_F(ChestsAndHome, TheLevelChestMovesItsGoalPastTheLevelShown) {
    // The stored level is one below the level shown, and a goal counts in steps of five. Level 9
    // is shown as 10 and fills goal 2 (2 x 5); the next goal is the first whose multiple of five
    // lies above the shown level.
    struct Case {
        int level, goal, next;
    } cases[] = {
        {9, 2, 3},   // shown as 10, goal 10: next at 15
        {12, 1, 3},  // opened late at 13 with goal 5: the goal of 10 is skipped
        {13, 3, 3},  // 14/15 is not full: the button does nothing
    };
    for (const Case& c : cases) {
        // Scene and store are both reset, so that no goal or level from the previous row reaches
        // the next one.
        Reopen();
        store.DeleteAll();
        Build({{"level", c.level}, {"LevelChestReward", c.goal}});
        Tap("Home/Panel/ButtonLevelChest");
        EXPECT_EQ(GameData::GetLevelChestRewardNext(), c.next) << "level " << c.level;
        // Worked out apart from the game's code: 12 + 1 >= 5 opens the chest, 13 + 1 >= 15 does
        // not.
        const bool opened = c.level + 1 >= 5 * c.goal;
        EXPECT_EQ(PopupOpen("OpenChest"), opened) << "level " << c.level;
        if (opened) {
            EXPECT_EQ(Chest().Title->text, "LEVEL CHEST");
        }
    }
}

TEST_F(ChestsAndHome, TheRewardTableCoversSixToNineteenAndThreeCasesWithTheirRows) {
    Build();
    // One reference serves all 600 openings, because each LoadPopup draws a new reward on the same
    // component.
    StateOpenChest& chest = Chest();
    std::map<int, int> coins, cases;
    const std::map<int, float> widths = {{1, 790}, {2, 570}, {3, 570}};
    const std::string hintItem = "OpenChest/Panel/CanvasGroupReward/HintItem";
    const std::string freezeItem = "OpenChest/Panel/CanvasGroupReward/FreezeItem";
    for (int i = 0; i < 600; ++i) {
        // The kind is set before the pop-up loads. Alternating it puts 300 star and 300 level
        // openings through the same table checks.
        StateOpenChest::SetIsStarChest(i % 2 == 0);
        StateManager::I().LoadPopup("OpenChest");
        ++coins[chest.coinReward];
        ++cases[chest.caseIndex];
        const RectTransform* row = chest.CanvasGroupReward->gameObject().GetComponent<RectTransform>();
        // The row is wide when both items show (790) and narrower when one is hidden (570).
        ASSERT_EQ(row->sizeDelta, (Vec2{widths.at(chest.caseIndex), 100})) << "case " << chest.caseIndex;
        const bool hint = At(hintItem).ActiveSelf(), freeze = At(freezeItem).ActiveSelf();
        ASSERT_EQ(hint, chest.caseIndex != 3);
        ASSERT_EQ(freeze, chest.caseIndex != 2);
        if (chest.caseIndex == 1) {
            ASSERT_EQ(chest.TextHintQuanlity->text, "+1");
            ASSERT_EQ(chest.TextFreezeQuanlity->text, "+1");
        } else {
            ASSERT_EQ((chest.caseIndex == 2 ? chest.TextHintQuanlity : chest.TextFreezeQuanlity)->text, "+2");
        }
        StateManager::I().ExitPopUpAll();
        Seconds(0.5f);
    }
    EXPECT_EQ(coins.begin()->first, 6);
    EXPECT_EQ(coins.rbegin()->first, 19);
    EXPECT_EQ(coins.size(), 14u) << "every value from 6 to 19";
    // An even draw gives 600 / 3 = 200 per case. The margin accepts 150 to 250, wide enough for
    // chance but not for a case that is strongly favoured.
    for (const auto& [c, n] : cases) EXPECT_NEAR(n, 200, 50) << "case " << c;
    EXPECT_EQ(cases.size(), 3u);
}

TEST_F(ChestsAndHome, TheTrayIsHiddenOnHomeAndBackInTheGame) {
    Build();
    // The pointer is taken while the tray is inactive and kept across the change of state, so both
    // checks look at the same object.
    GameObject* tray = Home().BlockHolder.Get();
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(tray->ActiveSelf());
    Tap("Home/Panel/ButtonPlay");
    Seconds(1);
    EXPECT_EQ(StateManager::I().CurrentStateName(), "Game");
    EXPECT_TRUE(tray->ActiveSelf());
}

TEST_F(ChestsAndHome, TheRemoteLevelCorrectionIsAppliedOnceForThisAccountOnly) {
    Build({{"level", 4}, {"LevelChestReward", 2}});
    const std::string me = AnonymousAuth::userID();
    ASSERT_FALSE(me.empty()) << "the local account is signed in when the scene is built";
    // A saved game is planted so that its survival after a refused value, and its removal after an
    // accepted one, can both be seen.
    GameData::SaveGame("{\"level\":4}");
    RemoteConfigMgr& remote = RemoteConfigMgr::I();
    const auto enterHome = [&] { Home().OnEnter(false); };

    struct Ignored {
        std::string value;
        const char* why;
    } ignored[] = {
        {me + ",12", "two fields"},
        {me + ",12,fixA,extra", "four fields"},
        {me + ",twelve,fixA", "not a whole number"},
        {me + ",-3,fixA", "a negative level"},
        {me + ",1.5,fixA", "not whole"},
        {"someone-else,12,fixA", "another player"},
        {",12,fixA", "no account"},
        {me + ",12,", "no marker"},
        {me + ",12,diamond", "a profile key as marker"},
        {me + ",12,anonymousUserId", "the account's own key as marker"},
    };
    for (const Ignored& c : ignored) {
        remote.customData = c.value;
        enterHome();
        EXPECT_EQ(GameData::GetCurrentLevel(), 4) << c.why;
        EXPECT_TRUE(GameData::HasSaveGame()) << c.why;
    }
    // Two rows name existing keys as markers. Writing a marker there would overwrite player data,
    // here the account's identifier.
    EXPECT_EQ(AnonymousAuth::userID(), me);

    remote.customData = me + ",12,fixA";
    enterHome();
    EXPECT_EQ(GameData::GetCurrentLevel(), 12);
    // The goal was seeded as 2, so a 1 shows that the correction resets the chest goal along with
    // the level.
    EXPECT_EQ(GameData::GetLevelChestRewardNext(), 1);
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_EQ(Home().TextLevel->text, "LEVEL 13");
    EXPECT_EQ(store.GetInt("fixA", 0), 1);

    // Once: the player moves on and the same value changes nothing.
    GameData::ForceUpdateLevel(14);
    enterHome();
    EXPECT_EQ(GameData::GetCurrentLevel(), 14);
}

TEST_F(ChestsAndHome, WithoutAnAccountTheCorrectionWaits) {
    Build();
    // A scene whose sign-in has not answered: no identifier.
    Reopen();
    // Emptied so that the new scene cannot find an identifier left by the first one.
    store.DeleteAll();
    // Drops the callback without calling it, which leaves the sign-in pending for the whole test.
    struct Silent : AnonymousSignIn {
        void SignInAnonymously(std::function<void(const AnonymousSignInResult&)>) override {}
    };
    PlaySceneTest::Build({}, PlaySceneDef{.signIn = std::make_shared<Silent>()});
    ASSERT_EQ(AnonymousAuth::userID(), "");
    // The empty account field equals the empty user ID, so a plain comparison would match; the
    // level has to stay at 0 all the same.
    RemoteConfigMgr::I().customData = ",12,fixB";
    StateManager::I().StateHome->OnEnter(false);
    EXPECT_EQ(GameData::GetCurrentLevel(), 0);
    EXPECT_EQ(store.GetInt("fixB", 0), 0) << "not spent on nobody";
}

TEST_F(ChestsAndHome, TheBoardMarksThePlayerEvenBelowTheRowsThatFitAndTheNameIsChangedInSettings) {
    test::ScratchDir dir;
    std::string rows;
    // Scores run from 30 down to 21 and the player's 3 comes last, at index 10. Each row ends in a
    // comma because the player's entry is appended after them.
    for (int i = 0; i < 10; ++i) {
        rows += "{\"id\":\"other-" + std::to_string(1000 + i) + "\",\"name\":\"p" + std::to_string(i) +
                "\",\"score\":" + std::to_string(30 - i) + "},";
    }
    ASSERT_TRUE(TextFile::WriteAtomic(dir.File(LocalLeaderboardService::kFileName),
                                      "{\"player\":{\"id\":\"me-00000001\",\"name\":\"ada\"},\"boards\":{\"pebble_loft_levels\":[" +
                                          rows + "{\"id\":\"me-00000001\",\"name\":\"ada\",\"score\":3}]}}"));
    // The flag and the board file are in place before the scene is built, as an earlier signed-in
    // run would have left them.
    store.SetInt("isLoginLB", 1);
    PlaySceneTest::Build({}, PlaySceneDef{.dataDir = dir.Path()});
    Seconds(0.5f);

    // The name, changed on the settings' key pad.
    Tap("Home/Panel/TRButton/ButtonSetting");
    Seconds(0.6f);
    EXPECT_EQ(At("Setting/Background/PlayerRow/PlayerName").GetComponent<UiText>()->text, "ada");
    Tap("Setting/Background/PlayerRow/ButtonEditName");
    // Delete turns "ada" into "ad", then M and 2 make "adM2".
    Tap("Setting/Background/NameEditor/ButtonNameDelete");
    Tap("Setting/Background/NameEditor/KeyM");
    Tap("Setting/Background/NameEditor/Key2");
    Tap("Setting/Background/NameEditor/ButtonNameOk");
    EXPECT_FALSE(At("Setting/Background/NameEditor").ActiveSelf());
    EXPECT_EQ(At("Setting/Background/PlayerRow/PlayerName").GetComponent<UiText>()->text, "adM2");

    Tap("Setting/Background/ButtonLeaderboard");
    Seconds(0.6f);
    ASSERT_TRUE(PopupOpen("Leaderboard")) << "signed in from the last run: one tap opens it";
    auto& board = *At("Leaderboard").GetComponent<StateLeaderboard>();
    // Eight rows fit. Indices 0 to 6 keep their places, 7 to 9 are left out, and the player's
    // index 10 fills the last row with its true rank, 10 + 1 = 11.
    EXPECT_EQ(board.ShownEntries(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10})) << "the player takes the last row";
    EXPECT_EQ(At("Leaderboard/Panel/Row7/Rank").GetComponent<UiText>()->text, "11");
    EXPECT_EQ(At("Leaderboard/Panel/Row7/Name").GetComponent<UiText>()->text, "adM2");
    EXPECT_TRUE(At("Leaderboard/Panel/Row7/You").ActiveSelf());
    EXPECT_FALSE(At("Leaderboard/Panel/Row0/You").ActiveSelf());
    EXPECT_EQ(At("Leaderboard/Panel/Row0/Score").GetComponent<UiText>()->text, "LEVEL 30");
    // The back key closes the board, and the settings stay.
    scene->GetInput().FeedBackKey();
    Seconds(0.6f);
    EXPECT_FALSE(PopupOpen("Leaderboard"));
    EXPECT_TRUE(PopupOpen("Setting"));
}
