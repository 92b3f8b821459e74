#pragma once
// The program: picks the backends, makes the scene, lets the game build itself into it and
// runs it, either frame by frame in a window (or headless for a fixed number of frames), or
// driven command by command by a script (Driver.h).
//
//   App app(options);
//   return app.Run();
#include <functional>
#include <iosfwd>

#include "app/AppOptions.h"

namespace pl {

class Driver;
class Scene;
struct AppBackends;

struct AppIo {
    std::istream* in = nullptr;   // the script when it is "-"; null: standard input
    std::ostream* out = nullptr;  // driver answers; null: standard output
    std::ostream* err = nullptr;  // start-up errors; null: standard error
};

struct AppHooks {
    // The game's start-up inside the new scene (managers, screens), before the first frame.
    // The backends are those the scene was made with (the haptic device, for instance).
    std::function<void(Scene&, AppBackends&)> buildScene;
    // Extra driver commands and state sections of the game.
    std::function<void(Driver&)> extendDriver;
};

class App {
public:
    explicit App(AppOptions options, AppIo io = {}, AppHooks hooks = {});

    // The process exit status: 0 when the run ended normally, 1 when start-up failed (the
    // reason is written to the error stream), 2 for options that cannot be run.
    int Run();

private:
    AppOptions options_;
    AppIo io_;
    AppHooks hooks_;
};

}  // namespace pl
