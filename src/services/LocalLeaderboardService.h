#pragma once
// The leaderboard of a build without a games service. It says so instead of pretending:
// sign-in fails ("not signed in"), the board cannot be opened ("unavailable"), and scores
// are kept here and in the log but reported as not delivered.
#include <vector>

#include "services/LeaderboardService.h"

namespace pl {

class Log;

class LocalLeaderboardService final : public LeaderboardService {
public:
    static constexpr const char* kNoService = "no games service in this build";

    struct RecordedScore {
        std::string leaderboardId;
        int64_t score = 0;
        friend bool operator==(const RecordedScore&, const RecordedScore&) = default;
    };

    // The log must outlive the service (the scene's log does).
    explicit LocalLeaderboardService(Log& log) : log_(log) {}

    void Activate() override;
    void Authenticate(std::function<void(bool signedIn)> done) override;
    bool ShowLeaderboards() override;
    void ReportScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool delivered)> done) override;

    // The newest kMaxRecorded scores reported.
    const std::vector<RecordedScore>& RecordedScores() const { return scores_; }

private:
    Log& log_;
    std::vector<RecordedScore> scores_;
};

}  // namespace pl
