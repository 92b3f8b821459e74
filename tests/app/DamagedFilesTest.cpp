// What the player gets when the files beside the profile are damaged or cannot be written:
// the real game is started on a profile folder that a first run filled (level 5, 321
// coins), after one damage each. The game must start, say once in its log what it did,
// keep what it still can, and save again wherever the disk lets it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "support/GameProcess.h"

using Json = pl::Driver::Json;
using pl::test::GameProcess;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProfile = "profile.sqlite";

fs::path MakeTempDir() {
    std::string dir = (fs::temp_directory_path() / "pl_damage_XXXXXX").string();
    if (!mkdtemp(dir.data())) return {};
    return dir;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One exchange with the game; a null answer when it is gone.
Json Ask(GameProcess& game, const std::string& line) {
    if (!game.Send(line)) return Json();
    return game.Answer().value_or(Json());
}

// The child becomes nobody, for whom root's files are what they are for a player: root
// passes every permission check.
bool BecomeNobody() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The folder after a first run: level 5, 321 coins, and a saved level when `gameData` is
// given. The game ended normally, so everything is in the main file; or it was killed,
// and the change is only in the log beside it.
void FirstRun(const fs::path& dir, const std::string& gameData = "", bool killed = false) {
    GameProcess game(dir);
    Json set = {{"level", 5}, {"diamond", 321}};
    if (!gameData.empty()) set["gameData"] = gameData;
    const Json answer = Ask(game, Json{{"do", "profile"}, {"set", set}}.dump());
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    if (killed) {
        game.Kill();
        ASSERT_GT(fs::file_size(dir / (std::string(kProfile) + "-wal")), 0u) << "the change is in the log";
    } else {
        ASSERT_EQ(game.Finish(), 0);
    }
}

// The child may not grow any file: a disk with no room left.
bool DiskFull() {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{0, 0};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& dir)> apply;
    std::function<bool()> beforeExec;  // in the game's process
    const char* says;                  // in the log exactly once; null: nothing to say
    bool keeps;                        // level 5 and 321 coins are still there
    bool saves;                        // a change made in this run is there at the next start
    bool movedAside = false;           // the damaged file is kept, byte for byte, beside
    bool fileKept = false;             // unsaved: the file is as the first run left it
    bool killedFirstRun = false;       // the first run's change is only in the log
    bool logMovedAside = false;        // the log beside the profile is kept, byte for byte, beside
};

void Truncate(const fs::path& dir, double fraction) {
    const fs::path file = dir / kProfile;
    fs::resize_file(file, size_t(double(fs::file_size(file)) * fraction));
}

}  // namespace

TEST(DamagedFiles, TheGameStartsSaysOnceWhatItDidAndKeepsWhatItCan) {
    const bool root = geteuid() == 0;
    const std::vector<Damage> damages = {
        {"profile cut to 100 bytes", [](const fs::path& d) { fs::resize_file(d / kProfile, 100); }, {},
         "is damaged", false, true, true},
        {"profile cut in half", [](const fs::path& d) { Truncate(d, 0.5); }, {}, "is damaged", false, true, true},
        {"profile cut to nothing", [](const fs::path& d) { fs::resize_file(d / kProfile, 0); }, {}, nullptr, false,
         true},
        {"profile overwritten with random bytes",
         [](const fs::path& d) {
             std::mt19937 random(5);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = char(random());
             WriteBytes(d / kProfile, bytes);
         },
         {}, "is damaged", false, true, true},
        {"profile file read-only",
         [root](const fs::path& d) {
             if (root) fs::permissions(d, fs::perms::all);  // nobody may make the side files
             fs::permissions(d / kProfile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         BecomeNobody, "can only be read", true, false, false, true},
        {"profile folder unwritable",
         [](const fs::path& d) {
             fs::remove(d / kProfile);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         BecomeNobody, "keeping the profile in memory", false, false},
        // No room even for the shared-memory file every writer and reader of the log makes:
        // the profile is read without it, shown, and no write of the run is taken.
        {"disk full", {}, DiskFull, "opened it for reading only", true, false, false, true},
        {"disk full, the newest change only in the log", {}, DiskFull, "opened it for reading only", true, false,
         false, true, true},
        // Another player's profile (level 9, 999 coins), killed with its change in its log,
        // and that log put beside this profile.
        {"log file of another profile",
         [](const fs::path& d) {
             const fs::path other = MakeTempDir();
             {
                 GameProcess game(other);
                 ASSERT_EQ(Ask(game, R"({"do":"profile","set":{"level":9,"diamond":999}})").value("ok", false), true);
                 game.Kill();
             }
             fs::copy_file(other / (std::string(kProfile) + "-wal"), d / (std::string(kProfile) + "-wal"),
                           fs::copy_options::overwrite_existing);
             fs::remove_all(other);
         },
         {}, "written for another database", true, true, false, false, false, true},
        {"saved level damaged", {}, {}, "the saved level cannot be restored", true, true},
        {"remote settings cache damaged",
         [](const fs::path& d) { WriteBytes(d / "remote-config.json", "{\"activated\":{\"CoinToCon"); }, {},
         "is damaged; starting from the defaults", true, true},
        {"analytics event log damaged",
         [](const fs::path& d) { WriteBytes(d / "analytics-events.jsonl", std::string("\xff\x00{\"tim", 7)); }, {},
         nullptr, true, true},
    };

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        const bool snapshotRow = std::string(damage.name) == "saved level damaged";
        FirstRun(dir, snapshotRow ? "{\"remainTime\":12,\"maxTi" : "", damage.killedFirstRun);
        const std::string before = fs::exists(dir / kProfile) ? ReadBytes(dir / kProfile) : "";
        const fs::path log = dir / (std::string(kProfile) + "-wal");
        const std::string logBefore = fs::exists(log) ? ReadBytes(log) : "";
        if (damage.apply) damage.apply(dir);
        const std::string damaged = fs::exists(dir / kProfile) ? ReadBytes(dir / kProfile) : "";
        const std::string logDamaged = fs::exists(log) ? ReadBytes(log) : "";

        std::string said;
        {
            GameProcess game(dir, damage.beforeExec);
            const Json log = Ask(game, R"({"do":"log"})");
            ASSERT_TRUE(log.is_object()) << "the game did not start";
            said = log.dump();
            const Json profile = Ask(game, R"({"do":"state","sections":["profile"]})")["state"]["profile"];
            if (damage.keeps) {
                EXPECT_EQ(profile["level"], 5) << said;
                EXPECT_EQ(profile["diamond"], 321) << said;
            }
            if (snapshotRow) {
                Ask(game, R"({"do":"frames","n":120})");
                Ask(game, R"({"do":"click","path":"Home/Panel/ButtonPlay"})");
                Ask(game, R"({"do":"frames","n":120})");
                const Json after = Ask(game, R"({"do":"state","sections":["level","log"]})");
                EXPECT_EQ(after["state"]["level"]["isStarted"], true) << after.dump();
            }
            const Json write = Ask(game, R"({"do":"profile","set":{"diamond":400}})");
            ASSERT_TRUE(write.is_object()) << "the game ended at a write";
            EXPECT_EQ(write.value("ok", false), damage.saves) << write.dump();
            // A second refused write is told no more.
            Ask(game, R"({"do":"profile","set":{"diamond":401}})");
            said += Ask(game, R"({"do":"log"})").dump();
            EXPECT_EQ(game.Finish(), 0);
        }
        if (damage.says) {
            EXPECT_EQ(Occurrences(said, damage.says), 1u) << said;
        }
        if (damage.killedFirstRun && !damage.saves) {
            EXPECT_EQ(ReadBytes(log), logBefore) << "the run changed the log it could not write to";
        }
        if (damage.logMovedAside) {
            bool kept = false;
            for (const auto& e : fs::directory_iterator(dir)) {
                if (e.path().filename().string().find("-wal.foreign-") != std::string::npos)
                    kept = kept || ReadBytes(e.path()) == logDamaged;
            }
            EXPECT_TRUE(kept) << "the other profile's log was not kept";
        }
        if (damage.movedAside) {
            bool kept = false;
            for (const auto& e : fs::directory_iterator(dir)) {
                const std::string name = e.path().filename().string();
                if (name.rfind(kProfile, 0) == 0 && name.find("damaged") != std::string::npos)
                    kept = kept || ReadBytes(e.path()) == damaged;
            }
            EXPECT_TRUE(kept) << "the damaged file was not kept";
        }
        // The next start, without the damage's limits: what the run saved is there; what it
        // could not save was never half written.
        {
            GameProcess game(dir);
            const Json profile = Ask(game, R"({"do":"state","sections":["profile"]})")["state"]["profile"];
            if (damage.saves) {
                EXPECT_EQ(profile["diamond"], 401);
            } else if (damage.fileKept) {
                EXPECT_EQ(profile["level"], 5);
                EXPECT_EQ(profile["diamond"], 321);
                EXPECT_EQ(ReadBytes(dir / kProfile), before) << "a refused write changed the file";
            }
            EXPECT_EQ(game.Finish(), 0);
        }
        fs::permissions(dir, fs::perms::all);
        fs::remove_all(dir);
    }
}
