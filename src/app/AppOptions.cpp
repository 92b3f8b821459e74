/*
 * Turns the command line into an AppOptions in one left-to-right pass. Each argument is matched
 * against the known names; an option with a value takes the next argument, checks it and stores it
 * in the caller's struct, and the first mistake ends the pass with a message. Each option is
 * checked alone: combinations that cannot run together, such as --autoplay with --script, are left
 * to App::Run.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace pl {

// Succeeds only when the number uses up the whole string: "12" passes, while "12x" stops at the x
// and fails. Empty text, leading spaces, a leading plus and values too large for long long fail
// too. After a failure v may still hold the digits read, so use it only on true.
static bool ParseInt(const std::string& s, long long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

const char* AppUsage() {
    return "usage: pebble-loft [options]\n"
           "  --headless          run without a window\n"
           "  --script FILE       drive the game with JSON-lines commands from FILE ('-': standard input)\n"
           "  --frames N          headless without a script: run N frames, then exit\n"
           "  --profile-dir DIR   where the player profile lives\n"
           "  --assets DIR        the generated asset root\n"
           "  --screenshot-dir DIR  where the driver's screenshots are written (default: .)\n"
           "  --seed N            seed of the random source\n"
           "  --level N           start level N straight into play\n"
           "  --autoplay A..B     play levels A to B with the auto-player, a line per level; exit 1 if one is lost\n"
           "  --autoplay-session N  play N levels in a row through the screens, checking every bound; exit 1 if one is crossed\n"
           "  --msaa N            anti-aliasing samples 0, 2, 4 or 8 (default: 4 on a GPU, 0 on a\n"
           "                      software renderer)\n"
           "  --size WxH          window or headless screen size in pixels (default 540x960)\n"
           "  --demo              demo mode\n"
           "  --verbose           echo the log to standard error\n"
           "  --offline           play as if the network were cut\n"
           "  --fps               show the frame rate\n"
           "  --loading on|off    the loading scene and start-up prompts (default: on in a window)\n"
           "  --help              this text\n";
}

// Fields are written as the options are met, so on false `out` keeps whatever came before the
// mistake. An option given twice keeps its last value.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken as it stands, even if it begins with dashes, which lets "--script -" work.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--fps") {
            out.fps = true;
        } else if (a == "--loading") {
            if (!value(v)) return false;
            if (v != "on" && v != "off") {
                error = "--loading takes on or off, not '" + v + "'";
                return false;
            }
            out.loading = v == "on";
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Negatives are refused because -1 in `frames` means not given; 0 is a real count.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames takes a whole number >= 0, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--profile-dir") {
            if (!value(out.profileDir)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetRoot)) return false;
        } else if (a == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
            // The default folder is ".", so an empty name cannot stand for "not given" here, as it
            // does for the profile folder.
            if (out.screenshotDir.empty()) {
                error = "--screenshot-dir needs a folder";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed takes a whole number >= 0, not '" + v + "'";
                return false;
            }
            out.seed = uint64_t(n);
            // Tells an explicit seed from the default, even when both are the same number.
            out.seedGiven = true;
        } else if (a == "--level") {
            if (!value(v)) return false;
            // The upper bound also keeps the narrowing to int below lossless.
            if (!ParseInt(v, n) || n < 0 || n > 100000) {
                error = "--level takes a level number from 0, not '" + v + "'";
                return false;
            }
            out.level = int(n);
        } else if (a == "--autoplay") {
            if (!value(v)) return false;
            const auto dots = v.find("..");
            long long first = 0, last = 0;
            // A lone "5" has no dots, so the comma expression copies first into last and gives
            // 5..5. In "1..12" the dots are at 1: the text before them gives 1, the text from 3 on
            // gives 12. "3.." fails on its empty end.
            const bool range = dots == std::string::npos ? ParseInt(v, first) && (last = first, true)
                                                         : ParseInt(v.substr(0, dots), first) && ParseInt(v.substr(dots + 2), last);
            if (!range || first < 0 || last < first || last > 100000) {
                error = "--autoplay takes FIRST..LAST, level numbers from 0 (e.g. 1..12), not '" + v + "'";
                return false;
            }
            out.autoplay = std::pair<int, int>{int(first), int(last)};
        } else if (a == "--autoplay-session") {
            if (!value(v)) return false;
            // Zero is refused because it means no session in AutoPlays().
            if (!ParseInt(v, n) || n < 1 || n > 100000) {
                error = "--autoplay-session takes a number of levels from 1, not '" + v + "'";
                return false;
            }
            out.autoplaySession = int(n);
        } else if (a == "--msaa") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
                error = "--msaa takes 0, 2, 4 or 8 samples, not '" + v + "'";
                return false;
            }
            out.msaaSamples = int(n);
        } else if (a == "--size") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // The npos test must come first, since x + 1 would wrap to 0. "540x960" splits at 3
            // into 540 and 960.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT, e.g. 540x960";
                return false;
            }
            out.width = int(w);
            out.height = int(h);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace pl
