#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/LeaderboardService.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/LocalLeaderboardService.h"

using namespace pl;

namespace {

using Recorded = LocalLeaderboardService::RecordedScore;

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
        reported.push_back({id, score});
        if (done) done(true);
    }
    void AnswerSignIn(bool ok) {
        auto pending = std::move(pendingSignIns);
        pendingSignIns.clear();
        for (auto& done : pending) done(ok);
    }
};

struct LeaderboardTest : testing::Test {
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    std::shared_ptr<FakeGamesService> games = std::make_shared<FakeGamesService>();

    LeaderboardServiceMgr& StartWith(std::shared_ptr<LeaderboardService> service) {
        return scene.CreateObject("LeaderboardServiceMgr")
            .AddComponent<LeaderboardServiceMgr>(LeaderboardServiceMgrDef{.service = std::move(service)});
    }
};

}  // namespace

TEST_F(LeaderboardTest, WithoutAGamesServiceScoresAreKeptLocallyAndLogged) {
    LogCapture log(scene.GetLog());
    LeaderboardServiceMgr& lb = LeaderboardServiceMgr::I();
    auto& local = dynamic_cast<LocalLeaderboardService&>(lb.Service());
    const std::string board = lb.Def().leaderboardId;

    lb.PostTotalLevel(2);
    lb.PostTotalLevel(0);
    lb.AddScoreToLeaderboard("weekly", -4);
    lb.AddScoreToLeaderboard("weekly", 7);
    lb.PostTotalLevel(int64_t(1) << 33);
    EXPECT_EQ(local.RecordedScores(),
              (std::vector<Recorded>{{board, 2}, {"weekly", 7}, {board, int64_t(1) << 33}}))
        << "0 and negative scores are not reported";
    EXPECT_TRUE(log.Contains("score 2 for \"" + board + "\" kept locally"));
    EXPECT_TRUE(log.Contains("score 8589934592"));
    EXPECT_TRUE(log.Contains(LocalLeaderboardService::kNoService));
}

TEST_F(LeaderboardTest, WithoutAGamesServiceTheButtonSaysNotSignedInAndOpensNothing) {
    GameData::LoginLB();
    LogCapture log(scene.GetLog());
    LeaderboardServiceMgr& lb = StartWith(nullptr);
    EXPECT_FALSE(GameData::IsLoginedLB()) << "the silent sign-in at start failed and says so";
    EXPECT_TRUE(log.Contains("Leaderboard: not signed in"));

    log.Clear();
    lb.ShowLeaderboardsUI();
    lb.ShowLeaderboardsUI();
    EXPECT_FALSE(GameData::IsLoginedLB());
    EXPECT_FALSE(log.Contains("unavailable")) << "signed out: only a sign-in is tried";
    EXPECT_FALSE(lb.SignInPending());

    GameData::LoginLB();  // a flag left over from a build that had the service
    lb.ShowLeaderboardsUI();
    EXPECT_TRUE(log.Contains("Leaderboard: unavailable"));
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

    lb.SignIn();
    games->AnswerSignIn(false);
    EXPECT_FALSE(GameData::IsLoginedLB()) << "a failed sign-in clears the flag";
}

TEST_F(LeaderboardTest, ASignInAnsweredAfterTheManagerIsGoneIsDropped) {
    LeaderboardServiceMgr& lb = StartWith(games);
    lb.ShowLeaderboardsUI();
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
    EXPECT_EQ(games->reported, (std::vector<Recorded>{{lb.Def().leaderboardId, 2}, {lb.Def().leaderboardId, 3}}));
}
