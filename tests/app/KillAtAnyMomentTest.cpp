// The real game, killed with SIGKILL at a random moment of a scripted session, must keep
// every change it had already answered for. One uninterrupted run of the session gives the
// profile after each step; each trial replays the session on a fresh profile folder, kills
// the game after a random number of lines went in or came out (sometimes with a command
// still in flight), starts it again on the same folder and compares. The session wins a
// level from home's Play (the auto-player's choice of taps), loses one to a full tray,
// spends coins in the Magnet's shop on the way into a level, uses the Magnet and a Hint
// through their buttons, and leaves that level mid-way twice (saved in the background).
//
// A key may hold the value of the last step the session saw answered, or the value the
// step in flight was going to give it; anything else is a lost write. The store must open
// without being moved aside, and a saved level must restore or be refused cleanly.
//
// PL_KILL_TRIALS sets the number of trials (20 by default); PL_KILL_SEED another seed.
// scripts/kill-trials runs a longer round and prints the figures.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Driver.h"
#include "support/GameProcess.h"

using Json = pl::Driver::Json;
using pl::test::GameProcess;
namespace fs = std::filesystem;

namespace {

size_t FromEnv(const char* name, size_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? size_t(std::strtoull(v, nullptr, 10)) : fallback;
}

fs::path MakeTempDir() {
    std::string dir = (fs::temp_directory_path() / "pl_kill_XXXXXX").string();
    if (!mkdtemp(dir.data())) return {};
    return dir;
}

struct Killed {};

// Plays the session. Each step is one command and, after its answer, the profile as the
// game then holds it. With `killAt`, the game is killed once that many lines went in or
// came out; the exception ends the session there.
class Session {
public:
    Session(GameProcess& game, std::optional<size_t> killAt, std::mt19937* random)
        : game_(game), killAt_(killAt), random_(random) {}

    std::vector<Json> profiles;  // after each answered step
    size_t lines = 0;
    bool divergedFromScript = false;
    bool wonLevel1 = false;

    void Play() {
        Step(R"({"do":"clock","utc":"2026-12-22T10:00:00Z","localOffsetMinutes":0})");
        Step(R"({"do":"profile","set":{"diamond":700,"hint":2,"level":1}})");
        Step(R"({"do":"seconds","s":1})");
        // Won, from home's Play, and back home from the clear pop-up.
        Step(R"({"do":"click","path":"Home/ButtonPlay"})");
        Step(R"({"do":"frames","n":240})");
        WinLevel();
        wonLevel1 = profiles.back().value("level", 0) == 2;
        Step(R"({"do":"seconds","s":6})");
        Step(R"({"do":"click","path":"Clear/ButtonHome"})");
        Step(R"({"do":"seconds","s":2})");
        // Lost: a full tray of seven kinds.
        Step(R"({"do":"start_level","level":2})");
        Step(R"({"do":"frames","n":240})");
        for (int kind : Kinds()) {
            if (!Tap(kind)) continue;
            if (++tapped_ == 7) break;
        }
        Step(R"({"do":"seconds","s":6})");
        Step(R"({"do":"click","path":"TimeUp/ButtonNoThanks"})");
        Step(R"({"do":"seconds","s":2})");
        Step(R"({"do":"click","path":"Fail/ButtonHome"})");
        Step(R"({"do":"seconds","s":2})");
        Step(R"({"do":"profile","set":{"level":14,"magnet":0}})");
        // Coins spent in the Magnet's shop on the way into a level, the Magnet switched on,
        // and a Hint used from its button in the level.
        Step(R"({"do":"click","path":"Home/ButtonPlay"})");
        Step(R"({"do":"seconds","s":1})");
        Step(R"({"do":"click","path":"StateBoosterSelect/ButtonMagnet"})");
        Step(R"({"do":"seconds","s":1})");
        Step(R"({"do":"click","path":"StateShopMagnet/ButtonBuy"})");
        Step(R"({"do":"seconds","s":1})");
        Step(R"({"do":"click","path":"StateBoosterSelect/ButtonMagnet"})");
        Step(R"({"do":"click","path":"StateBoosterSelect/ButtonPlay"})");
        Step(R"({"do":"frames","n":240})");
        Step(R"({"do":"click","path":"Game/ButtonHint"})");
        Step(R"({"do":"seconds","s":1})");
        // Left mid-way: the level is saved when the app goes to the background; then played
        // on and left again.
        PlayTaps(3);
        Step(R"({"do":"background"})");
        Step(R"({"do":"foreground"})");
        PlayTaps(3);
        Step(R"({"do":"background"})");
        Step(R"({"do":"foreground"})");
        Step(R"({"do":"profile","set":{"diamond":550}})");
        Step(R"({"do":"seconds","s":2})");
    }

private:
    void Count() {
        ++lines;
        if (killAt_ && lines >= *killAt_) {
            // Sometimes a moment later, while the game works on what it was sent.
            for (int i = std::uniform_int_distribution<int>(0, 2000)(*random_); i > 0; --i) sched_yield();
            game_.Kill();
            throw Killed{};
        }
    }
    Json Exchange(const std::string& line) {
        if (!game_.Send(line)) throw Killed{};
        Count();
        std::optional<Json> answer = game_.Answer();
        if (!answer) throw Killed{};
        Count();
        return *answer;
    }
    Json Step(const std::string& line) {
        Json answer = Exchange(line);
        Json profile = Exchange(R"({"do":"state","sections":["profile"]})");
        profiles.push_back(profile["state"]["profile"]);
        return answer;
    }
    std::vector<int> Kinds() {
        const Json level = Exchange(R"({"do":"state","sections":["level"]})")["state"]["level"];
        std::vector<int> kinds;
        if (level.contains("objects") && level["objects"].is_object()) {
            for (const auto& [kind, count] : level["objects"].items()) {
                if (count.is_number_integer() && count.get<int>() > 0) kinds.push_back(std::stoi(kind));
            }
        }
        return kinds;
    }
    // One tap on that kind, turning the ball when none can be hit.
    bool Tap(int kind) {
        for (int turn = 0; turn < 4; ++turn) {
            const Json answer = Step(R"({"do":"tap_kind","kind":)" + std::to_string(kind) + "}");
            if (answer.value("ok", false)) {
                Step(R"({"do":"frames","n":30})");
                return true;
            }
            Step(R"({"do":"pointer","phase":"down","x":200,"y":300})");
            Step(R"({"do":"pointer","phase":"move","x":340,"y":330})");
            Step(R"({"do":"pointer","phase":"up","x":340,"y":330})");
            Step(R"({"do":"frames","n":60})");
        }
        divergedFromScript = true;
        return false;
    }
    // The auto-player's careful taps (turning the ball where nothing fits) until the level
    // is won or `taps` taps are made.
    void PlayTaps(int taps, bool toTheEnd = false) {
        int idle = 0, turns = 0;
        for (int step = 0; step < 400 && (toTheEnd || taps > 0); ++step) {
            const Json state = Exchange(R"({"do":"state","sections":["level","reach"]})")["state"];
            const Json& level = state["level"];
            if (!level.is_object() || level.value("isComplete", false) || level.value("isOutOfBox", false)) return;
            const int kind = pl::AutoPlayer::ChooseKind(level, state["reach"], idle);
            if (kind >= 0) {
                Step(R"({"do":"tap_kind","kind":)" + std::to_string(kind) + "}");
                Step(R"({"do":"frames","n":30})");
                idle = 0;
                --taps;
            } else {
                for (const Json& line : pl::AutoPlayer::TurnSwipe(turns++, 540, 960)) Exchange(line.dump());
                Step(R"({"do":"frames","n":60})");
                ++idle;
            }
        }
    }
    void WinLevel() { PlayTaps(0, true); }

    GameProcess& game_;
    std::optional<size_t> killAt_;
    std::mt19937* random_;
    int tapped_ = 0;
};

// The profile without what each new install draws at random.
Json WithoutIdentity(Json profile) {
    for (const char* key : {"anonymousUserId", "advertisingId"}) profile.erase(key);
    return profile;
}

struct Figures {
    size_t trials = 0, writesChecked = 0, writesLost = 0, storesDamaged = 0, snapshotsRestored = 0,
           snapshotsRefused = 0;
};

}  // namespace

TEST(KillAtAnyMoment, EveryAnsweredChangeSurvivesASigkill) {
    const size_t trials = FromEnv("PL_KILL_TRIALS", 20);
    // A write to a game that was just killed must fail, not end this process.
    signal(SIGPIPE, SIG_IGN);
    std::mt19937 random(uint32_t(FromEnv("PL_KILL_SEED", 20261225)));

    // The uninterrupted session: the profile after each step.
    const fs::path referenceDir = MakeTempDir();
    ASSERT_FALSE(referenceDir.empty());
    std::vector<Json> reference;
    size_t referenceLines = 0;
    int firstWon = 0;
    {
        GameProcess game(referenceDir);
        Session session(game, std::nullopt, &random);
        ASSERT_NO_THROW(session.Play());
        reference = session.profiles;
        referenceLines = session.lines;
        firstWon = session.wonLevel1;
        std::printf("reference session: %zu lines, %zu steps, first level won: %d, every tap found its kind: %d\n",
                    session.lines, session.profiles.size(), session.wonLevel1, !session.divergedFromScript);
    }
    fs::remove_all(referenceDir);
    ASSERT_GT(reference.size(), 20u);
    EXPECT_EQ(firstWon, 1) << "the session wins its first level";
    EXPECT_EQ(reference.back()["level"], 14);
    EXPECT_EQ(reference.back()["diamond"], 550);
    EXPECT_EQ(reference.back()["magnet"], 2) << "a Magnet bought and used";
    EXPECT_EQ(reference.back()["hint"], 1) << "a Hint used";
    EXPECT_NE(reference.back()["gameData"], "") << "the level left mid-way is saved";

    Figures f;
    for (size_t trial = 0; trial < trials; ++trial) {
        const fs::path dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        const size_t killAt = std::uniform_int_distribution<size_t>(1, referenceLines)(random);
        size_t answered = 0;
        Json seen = Json::object();
        {
            GameProcess game(dir);
            Session session(game, killAt, &random);
            EXPECT_THROW(session.Play(), Killed);
            answered = session.profiles.size();
            for (size_t i = 0; i < answered; ++i)
                ASSERT_EQ(WithoutIdentity(session.profiles[i]), WithoutIdentity(reference[i]))
                    << "trial " << trial << ": the session went another way at step " << i;
            if (answered) seen = session.profiles[answered - 1];
        }
        ++f.trials;

        GameProcess game(dir);
        ASSERT_TRUE(game.Send(R"({"do":"log"})"));
        const std::optional<Json> log = game.Answer();
        ASSERT_TRUE(log.has_value()) << "trial " << trial << ": the game did not start again";
        const std::string logText = log->dump();
        ASSERT_TRUE(game.Send(R"({"do":"state","sections":["profile"]})"));
        const std::optional<Json> state = game.Answer();
        ASSERT_TRUE(state.has_value());
        const Json restored = (*state)["state"]["profile"];

        bool damaged = logText.find("damaged") != std::string::npos || logText.find("moved aside") != std::string::npos;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("profile.sqlite", 0) == 0 && name != "profile.sqlite" && name != "profile.sqlite-wal" &&
                name != "profile.sqlite-shm" && name != "profile.sqlite-journal")
                damaged = true;
        }
        f.storesDamaged += damaged;
        EXPECT_FALSE(damaged) << "trial " << trial << ": " << logText;

        // The last step answered, and the step in flight when the game died.
        const Json& next = answered < reference.size() ? reference[answered] : seen;
        for (const auto& [key, value] : seen.items()) {
            ++f.writesChecked;
            const Json got = restored.value(key, Json());
            // An install's random id not yet drawn when the game died is drawn by the next
            // start: a value where there was none, not a write lost.
            const bool drawnAtStart = WithoutIdentity(Json{{key, 1}}).empty() && value == "" && got != "";
            if (got != value && !(next.contains(key) && got == next[key]) && !drawnAtStart) {
                ++f.writesLost;
                ADD_FAILURE() << "trial " << trial << " (killed after " << answered << " steps): \"" << key
                              << "\" is " << got << ", the game had answered " << value;
            }
        }

        // A saved level comes back whole, or is refused and the level starts afresh.
        if (restored.value("gameData", std::string()) != "") {
            // Home takes its first frames to come in before its Play button can be pressed.
            ASSERT_TRUE(game.Send(R"({"do":"frames","n":120})"));
            ASSERT_TRUE(game.Answer().has_value());
            ASSERT_TRUE(game.Send(R"({"do":"click","path":"Home/ButtonPlay"})"));
            ASSERT_TRUE(game.Answer().has_value());
            ASSERT_TRUE(game.Send(R"({"do":"frames","n":240})"));
            ASSERT_TRUE(game.Answer().has_value());
            ASSERT_TRUE(game.Send(R"({"do":"state","sections":["level","screen","log"]})"));
            const std::optional<Json> after = game.Answer();
            ASSERT_TRUE(after.has_value());
            const std::string text = after->dump();
            EXPECT_EQ((*after)["state"]["screen"], "Game") << text;
            EXPECT_EQ((*after)["state"]["level"]["isStarted"], true) << text;
            if (text.find("the saved level cannot be restored") != std::string::npos) {
                ++f.snapshotsRefused;
            } else {
                EXPECT_NE(text.find("restored level"), std::string::npos) << text;
                ++f.snapshotsRestored;
            }
        }
        fs::remove_all(dir);
    }
    std::printf("kill trials: %zu, writes checked: %zu, writes lost: %zu, stores damaged: %zu, "
                "saved levels restored: %zu, refused: %zu\n",
                f.trials, f.writesChecked, f.writesLost, f.storesDamaged, f.snapshotsRestored, f.snapshotsRefused);
}
