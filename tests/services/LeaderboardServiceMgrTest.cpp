/*
 * Checks how the leaderboard manager turns taps and finished levels into calls on a games service,
 * and how it remembers a sign-in. Its service is either the local one, which answers at once, or a
 * fake that holds its sign-ins until the test answers them. The signed-in flag lives in GameData,
 * over a store that several scenes share, so what one run leaves there decides whether the next
 * signs in by itself. A tap signs in when that flag is off and opens the board when it is on.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/LeaderboardService.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/LocalLeaderboardService.h"

using namespace pl;

namespace {

// The defaulted comparison lets a whole list of reports be checked at once, order included.
struct Recorded {
    std::string leaderboardId;
    int64_t score = 0;
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

// A games service whose sign-ins wait until the test answers them.
struct FakeGamesService : LeaderboardService {
    int activations = 0;
    int boardsOpened = 0;
    std::vector<std::function<void(bool)>> pendingSignIns;
    std::vector<Recorded> reported;

    void Activate() override { ++activations; }
    void Authenticate(std::function<void(bool)> done) override { pendingSignIns.push_back(std::move(done)); }
    bool ShowLeaderboards() override {
        ++boardsOpened;
        return true;
    }
    void ReportScore(const std::string& id, int64_t score, std::function<void(bool)> done) override {
        // Scores are answered at once with success; only sign-ins are held. The callback may be
        // empty, so it is tested before the call.
        reported.push_back({id, score});
        if (done) done(true);
    }
    void AnswerSignIn(bool ok) {
        // The list is moved out before any callback runs, so a callback that asks to sign in again
        // adds to the member and not to the list being walked. The clear gives the moved-from
        // vector a known empty state.
        auto pending = std::move(pendingSignIns);
        pendingSignIns.clear();
        for (auto& done : pending) done(ok);
    }
};

struct LeaderboardTest : testing::Test {
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    // Shared, so the service and its held callbacks survive the manager and can still answer after
    // it is destroyed.
    std::shared_ptr<FakeGamesService> games = std::make_shared<FakeGamesService>();

    LeaderboardServiceMgr& StartWith(std::shared_ptr<LeaderboardService> service) {
        return scene.CreateObject("LeaderboardServiceMgr")
            .AddComponent<LeaderboardServiceMgr>(LeaderboardServiceMgrDef{.service = std::move(service)});
    }
};

}  // namespace

TEST_F(LeaderboardTest, TheLocalServiceSignsInAtTheFirstTapAndOpensItsBoardAtTheNext) {
    int opened = 0;
    LeaderboardBoard shown;
    auto local = std::make_shared<LocalLeaderboardService>(LocalLeaderboardServiceDef{
        .log = &scene.GetLog(), .playerName = "ada", .showBoard = [&](const LeaderboardBoard& b) {
            ++opened;
            shown = b;
            return true;
        }});
    LeaderboardServiceMgr& lb = StartWith(local);
    EXPECT_FALSE(GameData::IsLoginedLB()) << "no sign-in at start without the flag";
    // The 3 is posted before any sign-in and still shows up on the board later, so with the local
    // service posting does not wait for one. The 0 and the -4 are dropped on the way.
    lb.PostTotalLevel(0);
    lb.AddScoreToLeaderboard(lb.Def().leaderboardId, -4);
    lb.PostTotalLevel(3);
    lb.ShowLeaderboardsUI();
    EXPECT_TRUE(GameData::IsLoginedLB()) << "the local player is always signed in";
    EXPECT_EQ(opened, 0) << "the first tap only signs in";
    lb.ShowLeaderboardsUI();
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shown.rows, (std::vector<LeaderboardRow>{{local->LocalPlayerId(), "ada", 3}}))
        << "0 and negative scores are not posted";
    EXPECT_EQ(shown.localPlayerId, local->LocalPlayerId());

    // A later run signs in silently, so one tap opens the board.
    Scene next{SceneDef{.store = &store}};
    int openedNext = 0;
    auto again = std::make_shared<LocalLeaderboardService>(LocalLeaderboardServiceDef{
        .log = &next.GetLog(), .showBoard = [&](const LeaderboardBoard&) { return ++openedNext > 0; }});
    next.CreateObject("lb").AddComponent<LeaderboardServiceMgr>(LeaderboardServiceMgrDef{.service = again});
    LeaderboardServiceMgr::I().ShowLeaderboardsUI();
    EXPECT_EQ(openedNext, 1);
}

TEST_F(LeaderboardTest, WithoutABoardScreenTheLocalServiceSaysSo) {
    LogCapture log(scene.GetLog());
    // Sets the flag directly so that the first tap goes on to the board instead of spending itself
    // on a sign-in. No manager was added to the scene here: I() provides one, and it uses the
    // local service without a board screen.
    GameData::LoginLB();
    LeaderboardServiceMgr& lb = LeaderboardServiceMgr::I();
    lb.ShowLeaderboardsUI();
    EXPECT_TRUE(log.Contains("no board screen"));
    EXPECT_TRUE(log.Contains("Leaderboard screen could not be opened"));
}

TEST_F(LeaderboardTest, StartSignsInSilentlyOnlyWhenTheLastSignInWorked) {
    const struct {
        bool flag;
        size_t signIns;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        auto service = std::make_shared<FakeGamesService>();
        // The flag has to be written before the component is added, since that is when it decides
        // on a silent sign-in. Activate runs once either way.
        GameData::SetFlag("isLoginLB", c.flag);
        Scene local{SceneDef{.store = &store}};
        local.CreateObject("lb").AddComponent<LeaderboardServiceMgr>(LeaderboardServiceMgrDef{.service = service});
        EXPECT_EQ(service->activations, 1);
        EXPECT_EQ(service->pendingSignIns.size(), c.signIns);
    }
}

TEST_F(LeaderboardTest, SignedOutTheFirstTapSignsInAndTheNextOpensTheBoard) {
    LeaderboardServiceMgr& lb = StartWith(games);
    lb.ShowLeaderboardsUI();
    lb.ShowLeaderboardsUI();
    EXPECT_EQ(games->pendingSignIns.size(), 1u) << "a second tap while signing in starts no second sign-in";
    EXPECT_EQ(games->boardsOpened, 0);

    games->AnswerSignIn(true);
    EXPECT_TRUE(GameData::IsLoginedLB());
    EXPECT_EQ(games->boardsOpened, 0) << "the sign-in alone opens nothing";
    lb.ShowLeaderboardsUI();
    EXPECT_EQ(games->boardsOpened, 1);
    EXPECT_TRUE(games->pendingSignIns.empty());

    // An explicit SignIn asks again even when already signed in, so a refusal can take away a flag
    // that an earlier success had set.
    lb.SignIn();
    games->AnswerSignIn(false);
    EXPECT_FALSE(GameData::IsLoginedLB()) << "a failed sign-in clears the flag";
}

TEST_F(LeaderboardTest, ASignInAnsweredAfterTheManagerIsGoneIsDropped) {
    LeaderboardServiceMgr& lb = StartWith(games);
    lb.ShowLeaderboardsUI();
    // The service still holds the callback once the manager is gone. Answering it with success
    // must not set the flag, or the next start would sign in silently on the strength of a dropped
    // answer.
    scene.Destroy(lb.gameObject());
    scene.Tick(1.0f / 60);
    games->AnswerSignIn(true);
    EXPECT_FALSE(GameData::IsLoginedLB());
}

TEST_F(LeaderboardTest, PostedLevelsGoToTheGamesLeaderboard) {
    LeaderboardServiceMgr& lb = StartWith(games);
    lb.PostTotalLevel(2);
    lb.PostTotalLevel(3);
    lb.AddScoreToLeaderboard("other", 0);
    // Both levels go out, each under the manager's own leaderboard id. The 0 for the other board
    // is dropped, although it names a board explicitly.
    EXPECT_EQ(games->reported, (std::vector<Recorded>{{lb.Def().leaderboardId, 2}, {lb.Def().leaderboardId, 3}}));
}
