#pragma once
// The games service of a build without one: the board is kept on this machine. The local
// player is always signed in, under the system's user name until renamed in the settings;
// each board keeps every player's best score, best first, in a JSON file in the profile's
// folder (written whole through a temporary file, so a crash never leaves half of it).
// Without a file the board lives for the run only. The board screen is the game's own
// pop-up, reached through `showBoard`.
//
// File: {"player": {"id": "...", "name": "..."},
//        "boards": {"<leaderboard id>": [{"id": "...", "name": "...", "score": N}, ...]}}
// A damaged file is set aside as "<file>.damaged" (logged) and the board starts afresh, so
// the next write cannot destroy what may still be read by hand.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

namespace pl {

class Log;

struct LeaderboardRow {
    std::string playerId;
    std::string name;
    int64_t score = 0;
    friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

// What the board screen shows: one board, best first, and who the local player is.
struct LeaderboardBoard {
    std::string leaderboardId;
    std::vector<LeaderboardRow> rows;
    std::string localPlayerId;
};

struct LocalLeaderboardServiceDef {
    // Borrowed; must outlive the service (the scene's log does). Required.
    Log* log = nullptr;
    // The scores file; empty: in memory for this run.
    std::string file;
    // The local player's name until one is kept in the file.
    std::string playerName = "Player";
    // The board the screen shows.
    std::string leaderboardId = "pebble_loft_levels";
    // Opens the board screen; null: it cannot be opened.
    std::function<bool(const LeaderboardBoard&)> showBoard;
    // Makes the local player's identifier the first time; null: from the system's random
    // device.
    std::function<std::string()> newPlayerId;
};

class LocalLeaderboardService final : public LeaderboardService {
public:
    static constexpr const char* kFileName = "leaderboard.json";
    static constexpr size_t kMaxRows = 100;
    static constexpr size_t kMaxNameLength = 16;
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    explicit LocalLeaderboardService(LocalLeaderboardServiceDef def);

    void Activate() override;
    void Authenticate(std::function<void(bool signedIn)> done) override;
    bool ShowLeaderboards() override;
    void ReportScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool delivered)> done) override;
    std::string LocalPlayerName() const override { return name_; }
    bool SetLocalPlayerName(const std::string& name) override;

    // The board as the screen would show it.
    LeaderboardBoard Board(const std::string& leaderboardId) const;
    const std::string& LocalPlayerId() const { return playerId_; }

    // A name as it is kept: spaces at the ends dropped, runs of spaces made one, at most
    // kMaxNameLength characters of letters, digits, space, '-', '_' and '.'; empty when
    // nothing usable is left.
    static std::string CleanName(const std::string& name);

private:
    void Load();
    void Save();

    LocalLeaderboardServiceDef def_;
    std::string playerId_;
    std::string name_;
    std::map<std::string, std::vector<LeaderboardRow>> boards_;
    bool loaded_ = false;
};

}  // namespace pl
