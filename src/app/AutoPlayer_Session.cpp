// The auto-player's long session: level after level on one profile, through the screens a
// player goes through between them, with the health of the game read after each.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/AutoPlayer.h"
#include "platform/Log.h"

namespace pl {

using Json = AutoPlayer::Json;

namespace {

// Fixed bounds, whatever the number of levels: the pool holds what the largest level and
// its effects use at once, the scene what the screens and that level are made of. The
// live heap may grow past its reading after the first level while the mesh, texture and
// pool caches fill with the content the later levels bring, never with the number of
// levels. Resident memory has a ceiling of its own; under ASan it also carries the
// sanitizer's shadow and its quarantine of freed blocks (256 MB by default).
constexpr size_t kMaxPooled = 2000;
constexpr size_t kMaxSceneObjects = 12000;
constexpr long kMaxHeapGrowthKb = 64 * 1024;
constexpr long kMaxRssKb = 512 * 1024;
constexpr long kMaxSanitizedRssKb = 1280 * 1024;
// Chests and the shop's gift bring few coins; the session tops the player's purse up to
// this through the driver whenever it falls below a third of it, so every shop and every
// continue can be paid for.
constexpr int kPurse = 3000;
// What one level of the session may take on the screens around it before it counts as stuck.
constexpr int kPopupSteps = 60;

// Which of a level's ways the session takes, by its number in the session.
enum class Way { Plain, HintInLevel, Restart, FullTray, GoHome };
Way WayFor(int n) {
    switch (n % 10) {
        case 1: return Way::HintInLevel;
        case 3: return Way::Restart;
        case 6: return Way::FullTray;
        case 8: return Way::GoHome;
        default: return Way::Plain;
    }
}

}  // namespace

void AutoPlayer::TopUpCoins(SessionFigures& f) {
    if (State("profile").value("diamond", 0) >= kPurse / 3) return;
    if (Do(Json{{"do", "profile"}, {"set", {{"diamond", kPurse}}}}).value("ok", false)) ++f.topUps;
}

bool AutoPlayer::Click(const std::string& path) {
    const bool ok = Do(Json{{"do", "click"}, {"path", path}}).value("ok", false);
    Do(Json{{"do", "seconds"}, {"s", 0.8}});
    return ok;
}

bool AutoPlayer::Popups(Json& popups) {
    popups = State("popups");
    return popups.is_array() && !popups.empty();
}

bool AutoPlayer::PopupOpen(const std::string& name) {
    Json popups;
    if (!Popups(popups)) return false;
    for (const Json& p : popups) {
        if (p == name) return true;
    }
    return false;
}

// Answers what the screens show after a level until home or the next level is reached:
// the clear pop-up's Next (into the next level) or Home, a failed level back home, and
// every reward's claim on the way.
void AutoPlayer::AnswerPopups(bool nextFromClear, SessionFigures& f) {
    for (int step = 0; step < kPopupSteps; ++step) {
        Json popups;
        if (!Popups(popups)) {
            const Json screen = State("screen");
            if (screen == "Home") return;
            const Json lv = State("level");
            if (screen == "Game" && lv.is_object() && lv.value("isStarted", false) && !lv.value("isComplete", false)) return;
            Do(Json{{"do", "seconds"}, {"s", 0.5}});
            continue;
        }
        const std::string top = popups.back().get<std::string>();
        bool clicked = false;
        if (top == "StateBoosterSelect") return;  // the next level's choice: StartFromHome's
        if (top == "Clear") {
            // With a chest ready the pop-up offers only Home.
            clicked = Click(nextFromClear ? "Clear/ButtonNext" : "Clear/ButtonHome") || Click("Clear/ButtonHome");
        } else if (top == "Fail") {
            clicked = Click("Fail/ButtonHome");
        } else if (top == "TimeUp") {
            clicked = Click("TimeUp/ButtonNoThanks");
        } else if (top == "StarMultiple") {
            clicked = Click("StarMultiple/ButtonClaim");
        } else if (top == "OpenChest") {
            clicked = Click("OpenChest/ButtonClaim");
            f.chests += clicked ? 1 : 0;
        } else if (top == "NewPack") {
            clicked = Click("NewPack/ButtonOK");
        } else {
            clicked = Click(top + "/ButtonClose");
        }
        // A pop-up still opening shows its buttons a moment later.
        if (!clicked) Do(Json{{"do", "seconds"}, {"s", 0.5}});
    }
    ++f.stuck;
    out_ << "session: stuck on the screens after a level: " << State("popups").dump() << " over "
         << State("screen").dump() << std::endl;
}

// Home's Play (unless Next already started the level), through the choice before it: every
// fourth level switches the Magnet and the Time booster on, buying each in its shop first
// when none is left.
bool AutoPlayer::StartFromHome(int n, SessionFigures& f) {
    if (State("screen") == "Home" && !PopupOpen("StateBoosterSelect")) Click("Home/ButtonPlay");
    if (PopupOpen("StateBoosterSelect")) {
        if (n % 4 == 0) {
            TopUpCoins(f);
            struct Offer {
                const char* button;
                const char* key;
                const char* shop;
            };
            for (const Offer& o : {Offer{"StateBoosterSelect/ButtonMagnet", "magnet", "StateShopMagnet"},
                                   Offer{"StateBoosterSelect/ButtonTimeBooster", "timeBooster", "StateShopTime"}}) {
                const int had = State("profile").value(o.key, 0);
                Click(o.button);
                if (PopupOpen(o.shop)) {
                    Click(std::string(o.shop) + "/ButtonBuy");
                    if (PopupOpen(o.shop)) Click(std::string(o.shop) + "/ButtonClose");
                    if (State("profile").value(o.key, 0) > had) {
                        ++f.boughtBoosters;
                        if (PopupOpen("StateBoosterSelect")) Click(o.button);  // bought: now switch it on
                    }
                }
            }
        }
        Click("StateBoosterSelect/ButtonPlay");
    }
    for (int i = 0; i < 10 * 60; ++i) {
        const Json lv = State("level");
        if (State("screen") == "Game" && lv.is_object() && lv.value("isStarted", false)) return true;
        Do(Json{{"do", "frames"}, {"n", 1}});
    }
    return false;
}

// Both chests of the home screen (a full one opens and its reward is claimed), then the
// coin shop and its free gift when it is due.
void AutoPlayer::OpenChests(SessionFigures& f) {
    for (const char* chest : {"Home/ButtonStarChest", "Home/ButtonLevelChest"}) {
        if (State("screen") != "Home" || PopupOpen("StateBoosterSelect")) return;
        Click(chest);
        AnswerPopups(false, f);
    }
    if (Click("Home/ButtonShop") && PopupOpen("Shop")) {
        ++f.shopVisits;
        Click("Shop/ButtonFree");
        AnswerPopups(false, f);
    }
}

// The Hint button in the level: used when the player has one, else its shop opens and one
// is bought when the coins allow.
void AutoPlayer::UseHint(SessionFigures& f) {
    const Json before = State("profile");
    Click("Game/ButtonHint");
    if (PopupOpen("StateShopHint")) {
        Click("StateShopHint/ButtonBuy");
        if (PopupOpen("StateShopHint")) Click("StateShopHint/ButtonClose");
        if (State("profile").value("hint", 0) > before.value("hint", 0)) ++f.boughtBoosters;
    } else if (State("profile").value("hint", 0) < before.value("hint", 0)) {
        ++f.usedBoosters;
    }
    WaitForRest(3);
}

void AutoPlayer::FillTray() {
    for (int step = 0, turns = 0; step < 60; ++step) {
        const Json state = Do(Json{{"do", "state"}, {"sections", {"level", "reach"}}})["state"];
        const Json& lv = state["level"];
        if (!lv.is_object() || lv.value("isOutOfBox", false) || lv.value("isComplete", false)) return;
        int choice = -1;
        for (const auto& [key, n] : state["reach"].items()) {
            const int kind = std::stoi(key);
            bool held = false;
            for (const Json& k : lv["tray"]) held = held || k == kind;
            if (!held) {
                choice = kind;
                break;
            }
        }
        if (choice < 0) {
            Turn(turns++);
        } else {
            Do(Json{{"do", "tap_kind"}, {"kind", choice}});
            Do(Json{{"do", "frames"}, {"n", 14}});
        }
        WaitForRest(3);
    }
}

void AutoPlayer::CheckHealth(int n, SessionFigures& f) {
    const Json h = State("health");
    const Json& records = h["records"];
    const size_t cap = h.value("recordCap", size_t(0));
    const auto cross = [&f](const std::string& what) {
        for (const std::string& b : f.broken) {
            if (b.rfind(what, 0) == 0) return;
        }
        f.broken.push_back(what);
    };
    for (const auto& [name, size] : records.items()) {
        const size_t limit = name == "analytics" ? h.value("analyticsCap", size_t(0))
                             : name == "logHistory" ? Log::kHistoryLines
                                                    : cap;
        const size_t got = size.get<size_t>();
        if (name != "analytics") f.records = std::max(f.records, got);
        if (got > limit) cross("the " + name + " record holds " + std::to_string(got) + " > " + std::to_string(limit));
    }
    const size_t live = h["pool"].value("live", size_t(0)), stored = h["pool"].value("free", size_t(0));
    const size_t objects = h.value("objects", size_t(0));
    const long rss = h.value("rssKb", 0L);
    f.lastRssKb = rss;
    f.peakRssKb = std::max({f.peakRssKb, rss, h.value("peakRssKb", 0L)});
    const long heap = h.value("heapKb", 0L);
    f.lastHeapKb = heap;
    f.peakHeapKb = std::max(f.peakHeapKb, heap);
    const long rssCeiling = h.value("sanitized", false) ? kMaxSanitizedRssKb : kMaxRssKb;
    if (f.peakRssKb > rssCeiling) {
        cross("peak memory reached " + std::to_string(f.peakRssKb / 1024) + " MB > " +
              std::to_string(rssCeiling / 1024) + " MB");
    }
    if (n == 0) {
        f.firstRssKb = rss;
        f.firstHeapKb = heap;
        return;
    }
    f.poolLive = std::max(f.poolLive, live);
    f.poolFree = std::max(f.poolFree, stored);
    f.objects = std::max(f.objects, objects);
    if (live + stored > kMaxPooled) cross("the pool holds " + std::to_string(live + stored) + " instances");
    if (objects > kMaxSceneObjects) cross("the scene holds " + std::to_string(objects) + " objects");
    if (heap - f.firstHeapKb > kMaxHeapGrowthKb) {
        cross("the heap grew by " + std::to_string((heap - f.firstHeapKb) / 1024) + " MB since the first level");
    }
}

int AutoPlayer::RunSession(int levels) {
    SessionFigures f;
    Do(Json{{"do", "seconds"}, {"s", 2}});
    AnswerPopups(false, f);
    for (int n = 0; n < levels; ++n) {
        if (n % 7 == 5) OpenChests(f);
        if (!StartFromHome(n, f)) {
            ++f.stuck;
            out_ << "session: level " << n << " did not start from " << State("screen").dump() << " "
                 << State("popups").dump() << std::endl;
            AnswerPopups(false, f);
            continue;
        }
        WaitForSpawn();
        AutoPlayResult r;
        r.level = State("level").value("current", -1);
        const Way way = WayFor(n);
        if (way == Way::HintInLevel) UseHint(f);
        if (way == Way::Restart) {
            PlayOn(r, 4);
            Click("Game/ButtonPause");
            if (Click("Pause/ButtonRestart")) ++f.restarts;
            if (PopupOpen("StateBoosterSelect")) Click("StateBoosterSelect/ButtonPlay");
            WaitForSpawn();
        }
        if (way == Way::FullTray) {
            TopUpCoins(f);
            FillTray();
            Do(Json{{"do", "seconds"}, {"s", 1.5}});
            if (PopupOpen("TimeUp")) {
                if (!Click("TimeUp/Panel/CoinPart/ButtonCoinContinue")) Click("TimeUp/Panel/FreePart/ButtonCoinContinue");
                Do(Json{{"do", "seconds"}, {"s", 1}});
                const Json lv = State("level");
                if (!PopupOpen("TimeUp") && lv.is_object() && !lv.value("isOutOfBox", true)) {
                    r.continued = true;
                    ++f.continues;
                }
            }
            WaitForRest(3);
        }
        bool home = false;
        if (way == Way::GoHome) {
            PlayOn(r, 3);
            Click("Game/ButtonPause");
            home = Click("Pause/ButtonHome");
            f.homes += home ? 1 : 0;
        }
        if (!home && State("screen") == "Game" && !PopupOpen("TimeUp")) PlayOn(r);
        ++f.levels;
        f.won += r.won ? 1 : 0;
        AnswerPopups(n % 2 == 0, f);
        CheckHealth(n, f);
        char line[240];
        std::snprintf(line, sizeof line, "session %3d  level %3d  %-4s  taps %3d  turns %3d%s  rss %ld MB  heap %ld MB  pool %zu/%zu",
                      n, r.level, r.won ? "won" : (home ? "home" : "lost"), r.taps, r.turns,
                      r.continued ? "  continued" : "", f.lastRssKb / 1024, f.lastHeapKb / 1024, f.poolLive,
                      f.poolFree);
        out_ << line << (r.won || home ? "" : "  (" + r.why + ")") << std::endl;
    }
    out_ << "session: " << f.levels << " levels, " << f.won << " won; " << f.restarts << " restarts, " << f.continues
         << " continues, " << f.homes << " left for home, " << f.chests << " chests, " << f.boughtBoosters
         << " boosters bought, " << f.usedBoosters << " used, " << f.shopVisits << " coin shop visits, " << f.topUps
         << " purse top-ups; stuck " << f.stuck << std::endl;
    out_ << "session: memory " << f.firstRssKb / 1024 << " MB after the first level, " << f.lastRssKb / 1024
         << " MB at the end, peak " << f.peakRssKb / 1024 << " MB; heap " << f.firstHeapKb / 1024 << " MB after the first level, "
         << f.lastHeapKb / 1024 << " MB at the end, peak " << f.peakHeapKb / 1024 << " MB; pool live <= " << f.poolLive << ", free <= "
         << f.poolFree << "; scene objects <= " << f.objects << "; largest record " << f.records << std::endl;
    for (const std::string& b : f.broken) out_ << "session: bound crossed: " << b << std::endl;
    out_ << "session: " << (f.broken.empty() && f.stuck == 0 ? "every bound kept" : "FAILED") << std::endl;
    return f.broken.empty() && f.stuck == 0 ? 0 : 1;
}

}  // namespace pl
