#include "app/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <vector>

namespace pl {

namespace {

constexpr int kTraySlots = 7;
// Turning the ball, as a finger does it: ten frames of a slow swipe across its middle. Up
// and down tip it toward the camera and show its far side; sideways spins it.
struct Swipe {
    float dx, dy;
};
constexpr Swipe kSwipes[] = {{0, 200}, {300, 0}, {0, -200}, {-300, 0}, {150, 150}, {-150, 150}};
// Turns in a row without anything to tap after which the kinds still to be finished are
// taken to be buried in the middle of the pile, and digging may start a kind the tray
// cannot yet promise to finish, as long as it does not fill the tray.
constexpr int kTurnsBeforeDigging = 8;

}  // namespace

AutoPlayer::Json AutoPlayer::Do(const Json& request) { return driver_.Execute(request); }

AutoPlayer::Json AutoPlayer::State(const char* section) {
    return Do(Json{{"do", "state"}, {"sections", {section}}})["state"][section];
}

void AutoPlayer::WaitForRest(float limit) {
    // Asking for the level's state costs about as much as the frames it waits between
    // asks, so it asks every fourth frame: the wait ends at most 50 ms of game time late.
    constexpr int kFramesPerAsk = 4;
    for (float t = 0; t < limit; t += float(kFramesPerAsk) / 60) {
        const Json level = State("level");
        if (level.is_null() || (level.value("awake", 0) == 0 && level.value("flying", 0) == 0)) return;
        Do(Json{{"do", "frames"}, {"n", kFramesPerAsk}});
    }
}

std::vector<AutoPlayer::Json> AutoPlayer::TurnSwipe(int n, float width, float height) {
    const Swipe s = kSwipes[size_t(n) % std::size(kSwipes)];
    const float x0 = width * 0.5f - s.dx * 0.5f, y0 = height * 0.6f - s.dy * 0.5f;
    std::vector<Json> out;
    const Json frame{{"do", "frames"}, {"n", 1}};
    out.push_back(Json{{"do", "pointer"}, {"phase", "down"}, {"x", x0}, {"y", y0}});
    out.push_back(frame);
    for (int i = 1; i <= 10; ++i) {
        out.push_back(Json{{"do", "pointer"}, {"phase", "move"}, {"x", x0 + s.dx * float(i) / 10}, {"y", y0 + s.dy * float(i) / 10}});
        out.push_back(frame);
    }
    out.push_back(Json{{"do", "pointer"}, {"phase", "up"}, {"x", x0 + s.dx}, {"y", y0 + s.dy}});
    out.push_back(frame);
    return out;
}

void AutoPlayer::Turn(int n) {
    const Json screen = Do(Json{{"do", "screen"}});
    for (const Json& step : TurnSwipe(n, screen.value("width", 540.0f), screen.value("height", 960.0f))) Do(step);
}

int AutoPlayer::ChooseKind(const Json& lv, const Json& reachSection, int idle) {
    std::map<int, int> inTray;
    for (const Json& k : lv["tray"]) ++inTray[k.get<int>()];
    const int size = int(lv["tray"].size());
    int needed = 0;  // objects the started kinds still need
    for (const auto& [kind, n] : inTray) needed += std::max(0, 3 - n);
    std::map<int, int> reach;
    for (const auto& [key, n] : reachSection.items()) reach[std::stoi(key)] = n.get<int>();

    int choice = -1;
    // 1. Finish what the tray holds, the fullest kind first.
    std::vector<std::pair<int, int>> started(inTray.begin(), inTray.end());
    std::stable_sort(started.begin(), started.end(), [](auto& a, auto& b) { return a.second > b.second; });
    for (const auto& [kind, n] : started) {
        if (reach.count(kind)) {
            choice = kind;
            break;
        }
    }
    // 2. A kind wholly in view merges before the tray can fill.
    for (const auto& [kind, n] : reach) {
        if (choice < 0 && !inTray.count(kind) && n >= 3 && size + 3 <= kTraySlots) choice = kind;
    }
    // 3. Another kind only while the tray can still take all that the started kinds need.
    for (int want = 2; want >= 1 && choice < 0; --want) {
        for (const auto& [kind, n] : reach) {
            if (choice < 0 && !inTray.count(kind) && n >= want && size + needed + 3 <= kTraySlots) choice = kind;
        }
    }
    // 4. Stuck: what is left of the started kinds lies buried; dig without filling the tray.
    if (choice < 0 && idle >= kTurnsBeforeDigging && size + 1 < kTraySlots) {
        for (const auto& [kind, n] : reach) {
            if (choice < 0 && !inTray.count(kind)) choice = kind;
        }
    }
    return choice;
}

void AutoPlayer::WaitForSpawn() {
    for (int i = 0; i < 10 * 60; ++i) {
        Do(Json{{"do", "frames"}, {"n", 1}});
        if (i > 6 && !State("level").value("isSpawning", true)) break;
    }
    WaitForRest(4);
}

AutoPlayResult AutoPlayer::PlayLevel(int level) {
    AutoPlayResult r;
    r.level = level;
    const Json started = Do(Json{{"do", "start_level"}, {"level", level}});
    if (!started.value("ok", false)) {
        r.why = started.value("error", "the level did not start");
        return r;
    }
    WaitForSpawn();
    PlayOn(r);
    if (!r.won && r.why.empty()) r.why = "no end within the clock";
    return r;
}

void AutoPlayer::PlayOn(AutoPlayResult& r, int stopAfterTaps) {
    const float limit = State("clock").value("max", 0.0f) + 60;
    const int tapsBefore = r.taps;
    int idle = 0;
    for (float elapsed = 0; elapsed < limit;) {
        if (stopAfterTaps > 0 && r.taps - tapsBefore >= stopAfterTaps) return;
        const Json state = Do(Json{{"do", "state"}, {"sections", {"level", "reach", "clock"}}})["state"];
        const Json& lv = state["level"];
        if (lv.is_null()) {
            r.why = "no level on screen";
            return;
        }
        if (lv.value("isComplete", false)) {
            r.won = true;
            r.why.clear();
            // The win sequence turns the time left into stars and opens its pop-ups; the
            // next level starts once it is over, as it would from the clear pop-up.
            Do(Json{{"do", "seconds"}, {"s", 6}});
            return;
        }
        if (lv.value("isOutOfBox", false)) {
            r.why = "the tray filled up";
            return;
        }
        if (state["clock"].value("isTimeUp", false)) {
            r.why = "the clock ran out";
            return;
        }
        r.timeLeft = state["clock"].value("remain", 0.0f);
        if (lv.value("isTutorialBooster", false)) {
            // A booster tutorial holds the level until its highlighted button is pressed.
            // Only the highlighted one reaches its button through the dimming overlay.
            for (const char* button : {"Game/ButtonHint", "Game/ButtonFreeze"}) {
                Do(Json{{"do", "click"}, {"path", button}});
                Do(Json{{"do", "seconds"}, {"s", 0.5}});
                if (!State("level").value("isTutorialBooster", false)) break;
            }
            WaitForRest(3);
            continue;
        }

        const int choice = ChooseKind(lv, state["reach"], idle);
        const float before = driver_.FrameInfo().value("time", 0.0f);
        if (choice >= 0) {
            const Json answer = Do(Json{{"do", "tap_kind"}, {"kind", choice}});
            if (answer.value("ok", false)) {
                ++r.taps;
                idle = 0;
                if (answer["picked"].is_null()) {
                    ++r.misses;
                } else if (answer["picked"] != choice) {
                    ++r.misPicks;
                }
            }
            // The flight into the tray, then the pile it left settles.
            Do(Json{{"do", "frames"}, {"n", 14}});
            WaitForRest(3);
        } else {
            Turn(r.turns++);
            ++idle;
            WaitForRest(3);
        }
        elapsed += driver_.FrameInfo().value("time", 0.0f) - before;
    }
    if (r.why.empty()) r.why = "no end within the clock";
}

int AutoPlayer::Run(int first, int last) {
    int won = 0, lost = 0, taps = 0, turns = 0, misPicks = 0, misses = 0;
    for (int level = first; level <= last; ++level) {
        const AutoPlayResult r = PlayLevel(level);
        char line[200];
        std::snprintf(line, sizeof line, "level %3d  %-4s  time left %6.1f s  taps %3d  turns %3d  mis-picks %d  misses %d",
                      r.level, r.won ? "won" : "lost", r.timeLeft, r.taps, r.turns, r.misPicks, r.misses);
        out_ << line << (r.won ? "" : "  (" + r.why + ")") << std::endl;
        (r.won ? won : lost) += 1;
        taps += r.taps;
        turns += r.turns;
        misPicks += r.misPicks;
        misses += r.misses;
    }
    out_ << "levels " << first << ".." << last << ": " << won << " won, " << lost << " lost; " << taps << " taps, "
         << turns << " turns, " << misPicks << " mis-picks, " << misses << " misses" << std::endl;
    return lost > 0 || misPicks > 0 ? 1 : 0;
}

}  // namespace pl
