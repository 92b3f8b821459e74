#pragma once
// The games service behind the leaderboard buttons and the level posted after each win.
// A phone build wraps the platform's games service; this build keeps the board itself
// (LocalLeaderboardService). Completions may come later, on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace pl {

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;

    // Configures the service (default configuration, diagnostic logging on) and makes it
    // the platform's social provider.
    virtual void Activate() = 0;
    // Signs the local player in; `done` tells whether that worked.
    virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
    // Opens the service's leaderboard screen; false when it cannot.
    virtual bool ShowLeaderboards() = 0;
    // `done` tells whether the score reached the service.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score,
                             std::function<void(bool delivered)> done) = 0;

    // The name the board shows for the local player; empty when the service does not say.
    virtual std::string LocalPlayerName() const { return {}; }
    // Renames the local player where the service lets the game do it; false otherwise or
    // for a name it refuses.
    virtual bool SetLocalPlayerName(const std::string& /*name*/) { return false; }
};

}  // namespace pl
