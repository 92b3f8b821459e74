#include "services/LocalLeaderboardService.h"

#include "platform/KeepLatest.h"
#include "platform/Log.h"

namespace pl {

void LocalLeaderboardService::Activate() {
    log_.Info(std::string("Leaderboard: ") + kNoService + "; scores are kept locally");
}

void LocalLeaderboardService::Authenticate(std::function<void(bool signedIn)> done) {
    log_.Info(std::string("Leaderboard: not signed in (") + kNoService + ")");
    if (done) done(false);
}

bool LocalLeaderboardService::ShowLeaderboards() {
    log_.Info(std::string("Leaderboard: unavailable (") + kNoService + ")");
    return false;
}

void LocalLeaderboardService::ReportScore(const std::string& leaderboardId, int64_t score,
                                          std::function<void(bool delivered)> done) {
    scores_.push_back({leaderboardId, score});
    KeepLatest(scores_, kMaxRecorded);
    log_.Info("Leaderboard: score " + std::to_string(score) + " for \"" + leaderboardId + "\" kept locally");
    if (done) done(false);
}

}  // namespace pl
