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
#include <iosfwd>
#include <string>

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
};

class AutoPlayer {
public:
    using Json = Driver::Json;

    AutoPlayer(Driver& driver, std::ostream& out) : driver_(driver), out_(out) {}

    // Plays levels first to last (game numbering: 0 is the tutorial); the exit status.
    int Run(int first, int last);
    AutoPlayResult PlayLevel(int level);

private:
    Json Do(const Json& request);
    Json State(const char* section);
    void WaitForRest(float limit);
    void Turn(int n);

    Driver& driver_;
    std::ostream& out_;
};

}  // namespace pl
