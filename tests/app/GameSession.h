#pragma once
// One run of the whole game for the end-to-end tests and the others that play it through
// the driver: the play scene with its physics, screens and the driver's JSON protocol on
// top, played the way a tester types commands.
// A test may end a run (quit) and start another on the same profile, as a player who
// closes the game and opens it again.
//
// The backends that outlive a run (log, profile store, audio, window) are the test's:
// E2EBackends. Headless unless PL_E2E_SHOTS names a folder: then the real renderer draws
// (SDL_VIDEODRIVER=offscreen needs no display) and Click photographs what it clicks on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/HeadlessWindow.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "app/ScreenshotFolder.h"
#include "app/SdlGlWindowBackend.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/HouseVideoNetwork.h"
#include "support/GameSceneDef.h"

namespace pl::test {

struct E2EBackends {
    Log log;
    MemoryPreferenceStore store;
    RecordingAudioDevice audio{std::make_unique<HeadlessAudioDevice>(log)};
    // The house videos, as the game ships them but quick to load.
    std::shared_ptr<HouseVideoNetwork> videos =
        std::make_shared<HouseVideoNetwork>(HouseVideoNetworkDef{.loadSeconds = 1, .reloadSeconds = 2, .endCardSeconds = 8});
    const char* shots = std::getenv("PL_E2E_SHOTS");
    std::unique_ptr<WindowBackend> window = MakeWindow();

    std::unique_ptr<WindowBackend> MakeWindow() {
        if (shots) {
            std::string error;
            if (auto w = SdlGlWindowBackend::Create(SdlGlWindowBackendDef{.assetRoot = PL_ASSET_DIR, .paced = false}, log,
                                                    error)) {
                return w;
            }
        }
        return std::make_unique<HeadlessWindow>();
    }
};

class GameSession {
public:
    using Json = Driver::Json;

    explicit GameSession(E2EBackends& b, uint64_t seed = 7)
        : b_(b),
          scene(GameSceneDef(b.log, b.audio, b.store, seed)),
          // Frames as the app steps them: events, the frame (none while the app is in the
          // background), then the picture.
          driver(scene, DriverDef{.step = [this](float dt) {
                     b_.window->PollEvents(scene);
                     if (!scene.ApplicationPaused()) scene.Tick(dt);
                     b_.window->Present(scene);
                 }}) {
        PlaySceneBuilder::Build(scene, PlaySceneDef{.houseVideos = b.videos});
        GameDriver::Attach(driver);
    }

    Json Run(const Json& request) {
        const Json answer = driver.Execute(request);
        EXPECT_TRUE(answer.value("ok", false) || request.value("do", "") == "tap_kind")
            << request.dump() << " -> " << answer.dump();
        return answer;
    }
    Json State(const char* section) { return Run(Json{{"do", "state"}, {"sections", {section}}})["state"][section]; }
    void Seconds(float s) { Run(Json{{"do", "seconds"}, {"s", s}}); }
    void Frames(int n) { Run(Json{{"do", "frames"}, {"n", n}}); }

    // A slow swipe across the ball, enough pixels a frame to turn it: sideways spins it
    // about the view axis, up and down tips it toward the camera and shows its far side.
    void Swipe(float dx, float dy) {
        const Json screen = Run(Json{{"do", "screen"}});
        const float w = screen["width"].get<float>(), h = screen["height"].get<float>();
        SwipeFrom(Vec2{w * 0.5f - dx * 0.5f, h * 0.62f - dy * 0.5f}, Vec2{dx, dy});
        Seconds(0.6f);
    }
    // The finger down at `from`, moved by `by` in ten frames and lifted, with nothing after.
    void SwipeFrom(Vec2 from, Vec2 by) {
        Run(Json{{"do", "pointer"}, {"phase", "down"}, {"x", from.x}, {"y", from.y}});
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            Run(Json{{"do", "pointer"},
                     {"phase", "move"},
                     {"x", from.x + by.x * float(i) / 10},
                     {"y", from.y + by.y * float(i) / 10}});
            Frames(1);
        }
        Run(Json{{"do", "pointer"}, {"phase", "up"}, {"x", from.x + by.x}, {"y", from.y + by.y}});
    }

    // Plays a level as a careful player until `objects` taps are done or the tray fills:
    // finish the kinds already in the tray first, start a new kind only while the tray has
    // room to finish it, and turn the ball when nothing fitting is in view.
    int PlayToTheEnd(int objects) {
        int swipes = 0, taps = 0;
        for (int step = 0; step < 400 && taps < objects; ++step) {
            const Json level = State("level");
            if (level["isOutOfBox"].get<bool>()) break;
            std::map<int, int> inTray;
            for (const Json& k : level["tray"]) ++inTray[k.get<int>()];
            std::vector<std::pair<int, int>> finish(inTray.begin(), inTray.end());
            std::sort(finish.begin(), finish.end(), [](auto& a, auto& b) { return a.second > b.second; });
            std::vector<int> candidates;
            for (auto& [kind, n] : finish) candidates.push_back(kind);
            if (level["tray"].size() <= 2) {
                for (const auto& [kind, count] : level["objects"].items()) {
                    if (!inTray.count(std::stoi(kind))) candidates.push_back(std::stoi(kind));
                }
            }
            bool tapped = false;
            for (int kind : candidates) {
                if (Picked(driver.Execute(Json{{"do", "tap_kind"}, {"kind", kind}}), kind)) {
                    Seconds(0.45f);  // the flight into the tray, and a triple's merge
                    tapped = true;
                    ++taps;
                    break;
                }
            }
            if (!tapped) {
                if (swipes % 2 == 0) {
                    Swipe(0, 200);
                } else {
                    Swipe(300, 0);
                }
                ++swipes;
            }
        }
        return taps;
    }

    bool PopupOpen(const std::string& name) {
        for (const Json& p : State("popups")) {
            if (p == name) return true;
        }
        return false;
    }
    // Advances time until the pop-up is open (false after `limit` seconds).
    bool WaitForPopup(const std::string& name, float limit = 15) {
        for (float t = 0; t < limit; t += 0.25f) {
            if (PopupOpen(name)) return true;
            Seconds(0.25f);
        }
        return PopupOpen(name);
    }
    // Clicks once the pop-up's opening and its own animations (a progress bar fills in
    // 1.3 s, its buttons wait for it) are over.
    void Click(const std::string& path) {
        Seconds(2.5f);
        std::string name = path;
        for (char& c : name) c = c == '/' ? '-' : c;
        Shot(name);
        const Json answer = driver.Execute(Json{{"do", "click"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false)) << path << ": " << answer.dump();
        Seconds(0.8f);
    }

    // Whether a tap_kind answer says an object of `kind` went into the tray. A tap may take
    // nothing (the pile moved while the finger was down, and the answer says so), never
    // another kind.
    static bool Picked(const Json& answer, int kind) {
        if (!answer.value("ok", false)) return false;
        EXPECT_TRUE(answer["picked"] == kind || answer["picked"].is_null())
            << "a tap picked another object than it aimed at: " << answer.dump();
        return answer["picked"] == kind;
    }

    // Taps one object of `kind`, swiping the ball until one can be hit (false if never).
    bool TapKind(int kind) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Json answer = driver.Execute(Json{{"do", "tap_kind"}, {"kind", kind}});
            if (Picked(answer, kind)) {
                Seconds(0.35f);
                return true;
            }
            lastError = answer.value("error", "");
            // Tip the ball by about 40 degrees, alternating with a quarter spin.
            if (attempt % 2 == 0) {
                Swipe(0, 200);
            } else {
                Swipe(300, 0);
            }
        }
        return false;
    }

    void StartLevel(int level) {
        Run(Json{{"do", "start_level"}, {"level", level}});
        // Spawning, settling, and the clock starts.
        Seconds(4);
        ASSERT_FALSE(State("level")["isSpawning"].get<bool>());
    }

    void Shot(const std::string& name) {
        if (!b_.shots) return;
        std::string error, file = name + ".png";
        for (char& c : file) c = c == ' ' ? '_' : c;
        Bitmap frame;
        if (b_.window->Capture(scene, frame, error)) ScreenshotFolder(b_.shots).Write(file, frame, error);
    }

    E2EBackends& b_;
    Scene scene;
    Driver driver;
    std::string lastError;
};

// A test that is one run of the game on backends of its own. `Base` is its gtest base:
// ::testing::Test, or TestWithParam<...> for a table of cases.
template <class Base = ::testing::Test>
class SessionTest : public Base, protected E2EBackends, protected GameSession {
protected:
    explicit SessionTest(uint64_t seed = 7) : GameSession(static_cast<E2EBackends&>(*this), seed) {}
    // Not the test base's own Run.
    using GameSession::Run;
};

}  // namespace pl::test
