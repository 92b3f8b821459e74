/*
 * Holds the score tables and the local player's id and name in memory and mirrors them to one JSON
 * file. Activate, Authenticate, ShowLeaderboards, ReportScore and SetLocalPlayerName go through
 * Load first, which does its work once; Board and the two player getters do not, so before that
 * they see an empty id and name. Each change ends in Save, which writes the whole document again.
 * Callbacks run before the method that took them returns.
 */
#include "services/LocalLeaderboardService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/Assert.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/TextFile.h"
#include "services/LocalAnonymousSignIn.h"

namespace pl {

namespace {

void SortBest(std::vector<LeaderboardRow>& rows) {
    // Equal scores keep their order: whoever got there first stays above.
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) {
        // Must stay a strict comparison: with >= two equal rows would each come before the other,
        // which std::stable_sort does not allow.
        return a.score > b.score;
    });
}

}  // namespace

LocalLeaderboardService::LocalLeaderboardService(LocalLeaderboardServiceDef def) : def_(std::move(def)) {
    PL_ASSERT(def_.log && "LocalLeaderboardService needs a log: pass the scene's.");
}

// Characters outside the allowed set vanish without leaving a gap: "  Ann ! B" loses its leading
// spaces, drops the '!', skips the space after it because one was just kept, and becomes "Ann B".
std::string LocalLeaderboardService::CleanName(const std::string& name) {
    std::string out;
    for (const unsigned char c : name) {
        const bool keep = std::isalnum(c) || c == '-' || c == '_' || c == '.';
        if (keep) {
            out.push_back(char(c));
        } else if (c == ' ' && !out.empty() && out.back() != ' ') {
            out.push_back(' ');
        }
        // A pass adds at most one character, so the equality test cannot be jumped over. The cut
        // comes before the trailing space is trimmed: a name whose 16th character is a space ends
        // with 15.
        if (out.size() == kMaxNameLength) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void LocalLeaderboardService::Activate() {
    Load();
    def_.log->Info("Leaderboard: local board" + (def_.file.empty() ? std::string(" (this run only)") : " in " + def_.file));
}

void LocalLeaderboardService::Load() {
    if (loaded_) return;
    // Set before the reading, so a failed attempt is not repeated and a later call cannot replace
    // scores held in memory with those in the file.
    loaded_ = true;
    bool damaged = false;
    if (!def_.file.empty()) {
        std::string error;
        // No text but an error message counts as damage; no text and no message leaves the empty
        // state as it is, and nothing is set aside.
        if (std::optional<std::string> text = TextFile::Read(def_.file, kMaxFileBytes, &error)) {
            const JsonResult parsed = ParseJson(*text);
            // Only text that does not parse, or a top level that is not an object, condemns the
            // whole file. Smaller faults cost just their own part: a board that is not a list or a
            // row without an id or score is skipped.
            damaged = !parsed.Ok() || !parsed.value.is_object();
            if (!damaged) {
                const Json& doc = parsed.value;
                if (auto player = doc.find("player"); player != doc.end()) {
                    playerId_ = JsonGet<std::string>(*player, "id").value_or("");
                    name_ = CleanName(JsonGet<std::string>(*player, "name").value_or(""));
                }
                if (auto boards = doc.find("boards"); boards != doc.end() && boards->is_object()) {
                    for (const auto& [id, list] : boards->items()) {
                        if (!list.is_array()) continue;
                        std::vector<LeaderboardRow>& rows = boards_[id];
                        for (const Json& r : list) {
                            const std::string rowId = JsonGet<std::string>(r, "id").value_or("");
                            const std::optional<int64_t> score = JsonGet<int64_t>(r, "score");
                            if (rowId.empty() || !score) continue;
                            rows.push_back({rowId, CleanName(JsonGet<std::string>(r, "name").value_or("")), *score});
                            // The limit applies in file order, before sorting. Save writes the
                            // rows best first, so in a file it wrote these are the highest.
                            if (rows.size() == kMaxRows) break;
                        }
                        SortBest(rows);
                    }
                }
            }
        } else if (!error.empty()) {
            damaged = true;
        }
    }
    if (damaged) {
        std::error_code ec;
        // Has to happen before the Save at the end of Load, which writes to the same path. The
        // error code form keeps a failed rename from throwing.
        std::filesystem::rename(def_.file, def_.file + ".damaged", ec);
        def_.log->Warning("Leaderboard: " + def_.file + " could not be read; set aside as .damaged, starting afresh");
        boards_.clear();
        playerId_.clear();
        name_.clear();
    }
    bool changed = false;
    // Rows stored under a refused id stay on their boards, but no longer count as the local
    // player's.
    if (!LocalAnonymousSignIn::IsUsableId(playerId_)) {
        playerId_ = def_.newPlayerId ? def_.newPlayerId() : LocalAnonymousSignIn::RandomId();
        changed = true;
    }
    // The name in the file wins, then the cleaned name from the definition, then "Player", so the
    // name is never empty after Load.
    if (name_.empty()) {
        name_ = CleanName(def_.playerName);
        if (name_.empty()) name_ = "Player";
        changed = true;
    }
    // A file that already held a usable id and name is not rewritten just for being read.
    if (changed) Save();
}

// The document is rebuilt from memory alone, so anything Load skipped is gone from the file after
// this. A failed write is only logged: the scores stay in memory and the next Save tries again
// with all of them.
void LocalLeaderboardService::Save() {
    if (def_.file.empty()) return;
    Json boards = Json::object();
    for (const auto& [id, rows] : boards_) {
        Json list = Json::array();
        for (const LeaderboardRow& r : rows) list.push_back({{"id", r.playerId}, {"name", r.name}, {"score", r.score}});
        boards[id] = std::move(list);
    }
    const Json doc = {{"player", {{"id", playerId_}, {"name", name_}}}, {"boards", std::move(boards)}};
    std::string error;
    if (!TextFile::WriteAtomic(def_.file, doc.dump(1), &error)) {
        def_.log->Warning("Leaderboard: could not write " + def_.file + ": " + error);
    }
}

void LocalLeaderboardService::Authenticate(std::function<void(bool signedIn)> done) {
    Load();
    def_.log->Info("Leaderboard: signed in as " + name_);
    if (done) done(true);
}

LeaderboardBoard LocalLeaderboardService::Board(const std::string& leaderboardId) const {
    // The rows are copied, so a board already handed out does not change with later scores. An
    // unknown id gives a board without rows.
    LeaderboardBoard board{.leaderboardId = leaderboardId, .localPlayerId = playerId_};
    if (auto it = boards_.find(leaderboardId); it != boards_.end()) board.rows = it->second;
    return board;
}

bool LocalLeaderboardService::ShowLeaderboards() {
    Load();
    if (!def_.showBoard) {
        def_.log->Info("Leaderboard: no board screen in this scene");
        return false;
    }
    return def_.showBoard(Board(def_.leaderboardId));
}

void LocalLeaderboardService::ReportScore(const std::string& leaderboardId, int64_t score,
                                          std::function<void(bool delivered)> done) {
    Load();
    // Creates the board when this is its first score.
    std::vector<LeaderboardRow>& rows = boards_[leaderboardId];
    auto mine = std::find_if(rows.begin(), rows.end(), [&](const LeaderboardRow& r) { return r.playerId == playerId_; });
    // A board keeps each player's best: a lower score (a level replayed after a remote
    // correction moved the player back) changes nothing.
    if (mine == rows.end()) {
        rows.push_back({playerId_, name_, score});
    } else if (score > mine->score) {
        mine->score = score;
        mine->name = name_;
    }
    // A new or improved row comes from below the rows that already had its score, so the stable
    // sort leaves it under them. `mine` must not be used from here on, since push_back and sorting
    // move the rows.
    SortBest(rows);
    if (rows.size() > kMaxRows) {
        // The local player's row is never the one dropped.
        auto last = std::find_if(rows.rbegin(), rows.rend(), [&](const LeaderboardRow& r) { return r.playerId != playerId_; });
        // A reverse iterator's base() is one place past its element, hence the std::next. With 101
        // rows and the local player at index 100, `last` is the row at index 99, its own base()
        // would be index 100, and this erases index 99. One removal is enough, as a call adds at
        // most one row.
        if (last != rows.rend()) rows.erase(std::next(last).base());
    }
    Save();
    if (done) done(true);
}

bool LocalLeaderboardService::SetLocalPlayerName(const std::string& name) {
    Load();
    const std::string clean = CleanName(name);
    // A name with nothing usable left is refused before anything changes, so the old one stays in
    // use.
    if (clean.empty()) return false;
    name_ = clean;
    for (auto& [id, rows] : boards_) {
        for (LeaderboardRow& r : rows) {
            if (r.playerId == playerId_) r.name = name_;
        }
    }
    Save();
    def_.log->Info("Leaderboard: the local player is now " + name_);
    return true;
}

}  // namespace pl
