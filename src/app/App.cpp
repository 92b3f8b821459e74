#include "app/App.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AppBackends.h"
#include "app/AutoPlayer.h"
#include "app/Driver.h"
#include "app/ScreenshotFolder.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pl {

App::App(AppOptions options, AppIo io, AppHooks hooks)
    : options_(std::move(options)), io_(io), hooks_(std::move(hooks)) {
    if (!io_.in) io_.in = &std::cin;
    if (!io_.out) io_.out = &std::cout;
    if (!io_.err) io_.err = &std::cerr;
}

int App::Run() {
    const auto started = std::chrono::steady_clock::now();
    std::ostream& err = *io_.err;
    if (options_.headless && options_.script.empty() && options_.frames < 0 && !options_.AutoPlays()) {
        err << "pebble-loft: --headless needs --script FILE, --frames N or --autoplay A..B\n";
        return 2;
    }
    if (options_.AutoPlays() && !options_.script.empty()) {
        err << "pebble-loft: --autoplay and --script cannot be run together\n";
        return 2;
    }
    // The auto-player wins and loses levels: without a profile of its own it would play
    // them on the player's.
    struct ScratchProfile {
        std::filesystem::path dir;
        ~ScratchProfile() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } scratch;
    if (options_.AutoPlays() && options_.profileDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pebble-loft-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            err << "pebble-loft: cannot make a scratch profile directory for --autoplay\n";
            return 1;
        }
        scratch.dir = pattern;
        options_.profileDir = pattern;
    }
    // Diagnostic output is off while the game plays; --verbose brings it back.
    Log log;
    log.SetEnabled(options_.verbose);
    log.SetEcho(options_.verbose);

    // The window's lifecycle reaches the game through the scene, which exists only from
    // below on; until then there is nothing to tell.
    Scene* current = nullptr;
    WindowCallbacks lifecycle{
        .onPause = [&current] { if (current) current->SendApplicationPause(true); },
        .onResume = [&current] { if (current) current->SendApplicationPause(false); },
        .onFocusLost = [&current] { if (current) current->SendApplicationFocus(false); },
        .onFocusGained = [&current] { if (current) current->SendApplicationFocus(true); },
        .onQuit = [&current] { if (current) current->SendApplicationQuit(); },
    };
    AppBackends backends = CreateBackends(options_, log, std::move(lifecycle));
    if (!backends.error.empty()) {
        err << "pebble-loft: " << backends.error << "\n";
        return 1;
    }
    WindowBackend& window = *backends.window;

    // The script is opened before the scene exists so that a wrong path costs nothing.
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (options_.script == "-") {
        script = io_.in;
    } else if (!options_.script.empty()) {
        scriptFile.open(options_.script);
        if (!scriptFile) {
            err << "pebble-loft: cannot open script '" << options_.script << "'\n";
            return 1;
        }
        script = &scriptFile;
    }

    Scene scene(SceneDef{.log = &log,
                         .audio = backends.audio.get(),
                         .store = backends.store.get(),
                         .haptics = backends.haptics.get(),
                         .urls = backends.urls.get(),
                         .physics = std::move(backends.physics),
                         .assetRoot = options_.assetRoot,
                         .seed = options_.seed,
                         .screenSize = window.PixelSize(),
                         .mainThread = backends.mainThread});
    if (hooks_.buildScene) hooks_.buildScene(scene, backends);
    current = &scene;
    // However the run ends (the window closed, the script done or quitting, the frames
    // counted out), the game hears that it is closing while it can still save.
    struct QuitAtEnd {
        Scene& scene;
        ~QuitAtEnd() { scene.SendApplicationQuit(); }
    } quitAtEnd{scene};

    // Sent to the background, the game stands still, as a phone stops an app it hides.
    const auto tick = [&](float dt) {
        if (!scene.ApplicationPaused()) scene.Tick(dt);
    };

    if (script || options_.AutoPlays()) {
        Driver driver(scene, DriverDef{.step = [&](float dt) {
                          window.PollEvents(scene);
                          tick(dt);
                          window.Present(scene);
                      }});
        const ScreenshotFolder shots(options_.screenshotDir);
        driver.AddCommand("screenshot", {"file"}, [&](const Driver::Json& request) {
            if (!request.contains("file") || !request["file"].is_string()) {
                return Driver::Reply::Fail("screenshot needs \"file\": a PNG name in the screenshot folder");
            }
            const std::string file = request["file"].get<std::string>();
            std::string error;
            Bitmap frame;
            if (!shots.Check(file, error) || !window.Capture(scene, frame, error) || !shots.Write(file, frame, error)) {
                return Driver::Reply::Fail(error);
            }
            return Driver::Reply::Ok();
        });
        if (hooks_.extendDriver) hooks_.extendDriver(driver);
        if (options_.autoplaySession > 0) return AutoPlayer(driver, *io_.out).RunSession(options_.autoplaySession);
        if (options_.autoplay) return AutoPlayer(driver, *io_.out).Run(options_.autoplay->first, options_.autoplay->second);
        return driver.Run(*script, *io_.out);
    }

    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        if (!window.PollEvents(scene)) break;
        tick(window.NextFrameDelta());
        window.Present(scene);
        if (frame == 0 && options_.verbose) {
            // The start-up budget is read from this line. Written past the log, which the
            // game silences once it runs.
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
            err << "[info] app: first frame shown " << int(ms.count() + 0.5) << " ms after start\n";
            if (const auto splash = window.SplashShown()) {
                const auto splashMs = std::chrono::duration<double, std::milli>(*splash - started);
                err << "[info] app: splash shown " << int(splashMs.count() + 0.5) << " ms after start\n";
            }
        }
    }
    return 0;
}

}  // namespace pl
