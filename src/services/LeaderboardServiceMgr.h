#pragma once
// The leaderboard front: the leaderboard buttons of the home screen, the pause and the
// settings pop-ups (ShowLeaderboardsUI), and the level posted after each win
// (PostTotalLevel). Whether the last sign-in worked is remembered in the profile flag
// "isLoginLB"; with it set the player is signed in silently when the manager wakes.
// Every failure of the service is logged and otherwise ignored.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Singleton.h"

namespace pl {

class LeaderboardService;

struct LeaderboardServiceMgrDef {
    // Null: LocalLeaderboardService for this run only, without a board screen.
    std::shared_ptr<LeaderboardService> service;
    // The game's one leaderboard, a setting of the build.
    std::string leaderboardId = "pebble_loft_levels";
};

class LeaderboardServiceMgr : public SingletonMono<LeaderboardServiceMgr> {
public:
    LeaderboardServiceMgr();
    explicit LeaderboardServiceMgr(LeaderboardServiceMgrDef def);
    ~LeaderboardServiceMgr() override;

    // Signed in: opens the board. Signed out: only signs in; the next tap opens it.
    void ShowLeaderboardsUI();
    // The level number the player now sees, posted after each win; like any score, 0 or
    // less (only a damaged profile gives one) is not posted.
    void PostTotalLevel(int64_t totalLevel);
    // Scores of 0 or less are not reported.
    void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    // Writes "isLoginLB" from the result. A sign-in already under way is not doubled.
    void SignIn();
    bool SignInPending() const { return signInPending_; }

    LeaderboardService& Service();
    const LeaderboardServiceMgrDef& Def() const { return def_; }

protected:
    void Awake() override;

private:
    void EnsureStarted();

    LeaderboardServiceMgrDef def_;
    bool started_ = false;
    bool signInPending_ = false;
};

}  // namespace pl
