/*
 * Connects the game to one leaderboard service, which it creates and activates on first need,
 * whether through Awake or an earlier call to Service(). The profile's login flag decides whether
 * to sign in at start and whether a tap opens the board or signs in first.
 */
#include "services/LeaderboardServiceMgr.h"

#include "platform/Ref.h"
#include "platform/Scene.h"
#include "profile/GameData.h"
#include "services/LocalLeaderboardService.h"

namespace pl {

LeaderboardServiceMgr::LeaderboardServiceMgr() : LeaderboardServiceMgr(LeaderboardServiceMgrDef{}) {}

LeaderboardServiceMgr::LeaderboardServiceMgr(LeaderboardServiceMgrDef def) : def_(std::move(def)) {}

LeaderboardServiceMgr::~LeaderboardServiceMgr() = default;

void LeaderboardServiceMgr::Awake() { EnsureStarted(); }

void LeaderboardServiceMgr::EnsureStarted() {
    if (started_) return;
    // Set before the rest because SignIn below comes back here through Service(); otherwise the
    // start would call itself without end.
    started_ = true;
    // The local service logs through the scene, which is only known once attached.
    if (!def_.service) {
        def_.service = std::make_shared<LocalLeaderboardService>(
            LocalLeaderboardServiceDef{.log = &scene().GetLog(), .leaderboardId = def_.leaderboardId});
    }
    def_.service->Activate();
    if (GameData::IsLoginedLB()) SignIn();
}

LeaderboardService& LeaderboardServiceMgr::Service() {
    EnsureStarted();
    return *def_.service;
}

void LeaderboardServiceMgr::SignIn() {
    if (signInPending_) return;
    // Set before Authenticate, since a service may answer within the call; set afterwards, it
    // would overwrite the cleared flag and block later sign-ins.
    signInPending_ = true;
    // The answer may come after this manager is gone; it is then dropped.
    Ref<LeaderboardServiceMgr> self(this);
    Service().Authenticate([self](bool signedIn) {
        LeaderboardServiceMgr* mgr = self.Get();
        if (!mgr) return;
        mgr->signInPending_ = false;
        if (signedIn) {
            GameData::LoginLB();
        } else {
            GameData::NotLoginLB();
        }
        mgr->scene().GetLog().Info(signedIn ? "Leaderboard sign-in succeeded" : "Leaderboard sign-in failed");
    });
}

void LeaderboardServiceMgr::ShowLeaderboardsUI() {
    if (!GameData::IsLoginedLB()) {
        SignIn();
        return;
    }
    if (!Service().ShowLeaderboards()) scene().GetLog().Info("Leaderboard screen could not be opened");
}

void LeaderboardServiceMgr::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    if (score <= 0) return;
    // No completion is passed, so whether the score arrived is not known here.
    Service().ReportScore(leaderboardId, score, nullptr);
}

void LeaderboardServiceMgr::PostTotalLevel(int64_t totalLevel) { AddScoreToLeaderboard(def_.leaderboardId, totalLevel); }

}  // namespace pl
