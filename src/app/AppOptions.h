#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pl {

struct AppOptions {
    bool headless = false;
    bool demo = false;
    std::string script;        // "-" for standard input; empty when not driven
    std::string profileDir;    // where the profile store lives; empty: the user's data dir
    std::string assetRoot;     // generated assets
    std::string screenshotDir = ".";  // the driver's screenshots go here and nowhere else
    uint64_t seed = 0x5eed;
    bool seedGiven = false;
    std::optional<int> level;  // start this level straight into play
    // Plays these levels (first, last) with the auto-player (AutoPlayer.h), then exits.
    std::optional<std::pair<int, int>> autoplay;
    // Plays this many levels in a row through the screens with the auto-player's session
    // (AutoPlayer.h), checking the game's health after each; 0: no session.
    int autoplaySession = 0;
    bool AutoPlays() const { return autoplay || autoplaySession > 0; }
    // Multisampling; -1 lets the renderer choose by what it can afford.
    int msaaSamples = -1;
    int width = 540;
    int height = 960;
    bool verbose = false;
    // Simulates a cut network: no interface reads as connected and every request fails.
    bool offline = false;
    // Shows the frame-rate readout.
    bool fps = false;
    // The loading scene and the start-up prompts before home; unset: shown in a window
    // played by hand, skipped in headless and scripted runs.
    std::optional<bool> loading;
    // Headless runs without a script stop after this many frames; -1: not given.
    int64_t frames = -1;
    bool help = false;
};

// One line per option, for --help and for errors.
const char* AppUsage();

// Parses argv; on a malformed option fills `error` and returns false.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

}  // namespace pl
