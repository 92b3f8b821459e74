#pragma once
// A developer tool: plays a range of levels through the driver, as a careful player would,
// and reports how each went (`pebble-loft --headless --autoplay 1..12`).
//
// It sees only what the driver shows (the level, the clock, what a tap could pick from the
// current view) and acts only through driver commands (tap_kind, pointer swipes, frames),
// so it exercises the game's own picking and its real pointer routing. Its rules:
//   - finish the kinds already in the tray first, the fullest first;
//   - start a kind whose three objects are all in view while the tray has room for them;
//   - start any other kind in view only while the tray can still take every object the
//     started kinds need; so it never fills the tray by choice;
//   - otherwise turn the ball and look again.
// Before every tap it waits for the pile to rest, as a player aims at what stands still.
//
// One line per level: won or lost, the time left, taps, turns and mis-picks (a tap that
// put another kind into the tray than the one aimed at); then a summary. The run's exit
// status is 1 when a level was lost or a tap mis-picked, else 0.
//
// The session (`--autoplay-session N`) plays N levels in a row on one profile the way a
// player goes through the screens: Play from home through the choice before the level,
// boosters switched on and bought in their shops, a Hint used or bought in the level, a
// level restarted half-way, a tray filled on purpose and the level continued for coins,
// a level left for home, the chests on the home screen opened, and every pop-up after a
// level answered. After each level it reads the driver's "health" section; every log and
// recorder must stay within its cap and the pool, the scene's objects and the memory
// within the fixed bounds below. Exit status 1 when a bound was crossed or the session
// got stuck.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Driver.h"

namespace pl {

struct AutoPlayResult {
    int level = 0;
    bool won = false;
    std::string why;  // how a level was lost
    float timeLeft = 0;
    int taps = 0;
    int turns = 0;
    int misPicks = 0;
    // Taps that took nothing: the object went out of reach while the finger was down.
    int misses = 0;
    bool continued = false;  // a full tray was continued for coins
};

// What the session found; the largest of each figure over the levels after the first
// (which fill the pool and the caches).
struct SessionFigures {
    int levels = 0, won = 0, restarts = 0, continues = 0, homes = 0, chests = 0, boughtBoosters = 0,
        usedBoosters = 0, shopVisits = 0, topUps = 0, stuck = 0;
    long firstRssKb = 0, lastRssKb = 0, peakRssKb = 0;
    long firstHeapKb = 0, lastHeapKb = 0, peakHeapKb = 0;
    size_t poolLive = 0, poolFree = 0, objects = 0, records = 0;
    std::vector<std::string> broken;  // each bound crossed, once
};

class AutoPlayer {
public:
    using Json = Driver::Json;

    AutoPlayer(Driver& driver, std::ostream& out) : driver_(driver), out_(out) {}

    // Plays levels first to last (game numbering: 0 is the tutorial); the exit status.
    int Run(int first, int last);
    AutoPlayResult PlayLevel(int level);
    // Plays `levels` levels in a row through the screens (see above); the exit status.
    int RunSession(int levels);

    // The careful player's next kind to tap from the driver's "level" and "reach" sections,
    // or -1 to turn the ball; `idle` counts the turns since the last tap.
    static int ChooseKind(const Json& level, const Json& reach, int idle);
    // The n-th of the turning swipes, as pointer commands across a screen of that size.
    static std::vector<Json> TurnSwipe(int n, float width, float height);

private:
    Json Do(const Json& request);
    Json State(const char* section);
    void WaitForRest(float limit);
    void WaitForSpawn();
    void Turn(int n);
    // Plays the level on screen until it is won, the tray fills or the clock runs out;
    // `stopAfterTaps` ends it sooner (0: never).
    void PlayOn(AutoPlayResult& r, int stopAfterTaps = 0);
    // Fills the tray with kinds of one object each, so the level offers to continue.
    void FillTray();

    // The session's steps.
    bool Click(const std::string& path);
    bool PopupOpen(const std::string& name);
    bool Popups(Json& popups);
    void AnswerPopups(bool nextFromClear, SessionFigures& f);
    bool StartFromHome(int n, SessionFigures& f);
    void OpenChests(SessionFigures& f);
    void TopUpCoins(SessionFigures& f);
    void UseHint(SessionFigures& f);
    void CheckHealth(int n, SessionFigures& f);

    Driver& driver_;
    std::ostream& out_;
};

}  // namespace pl
