// End to end through the driver protocol, on the whole game in a headless scene: the same
// JSON commands a tester types, with the real play scene, physics, raycasts and screens.
// A kind hidden behind others is reached the way a player would: by swiping the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include <set>
#include <string>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/HeadlessWindow.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

using namespace pl;
using Json = Driver::Json;

namespace {

class PlayLevelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        PlaySceneBuilder::Build(scene);
        GameDriver::Attach(driver);
    }

    Json Run(const Json& request) {
        const Json answer = driver.Execute(request);
        EXPECT_TRUE(answer.value("ok", false) || request.value("do", "") == "tap_kind") << request.dump() << " -> "
                                                                                            << answer.dump();
        return answer;
    }
    Json State(const char* section) { return Run(Json{{"do", "state"}, {"sections", {section}}})["state"][section]; }
    void Seconds(float s) { Run(Json{{"do", "seconds"}, {"s", s}}); }

    // A slow swipe across the ball, enough pixels a frame to turn it: sideways spins it
    // about the view axis, up and down tips it toward the camera and shows its far side.
    void Swipe(float dx, float dy) {
        const Json screen = Run(Json{{"do", "screen"}});
        const float w = screen["width"].get<float>(), h = screen["height"].get<float>();
        const float x0 = w * 0.5f - dx * 0.5f, y0 = h * 0.62f - dy * 0.5f;
        Run(Json{{"do", "pointer"}, {"phase", "down"}, {"x", x0}, {"y", y0}});
        Run(Json{{"do", "frames"}, {"n", 1}});
        for (int i = 1; i <= 10; ++i) {
            Run(Json{{"do", "pointer"}, {"phase", "move"}, {"x", x0 + dx * float(i) / 10}, {"y", y0 + dy * float(i) / 10}});
            Run(Json{{"do", "frames"}, {"n", 1}});
        }
        Run(Json{{"do", "pointer"}, {"phase", "up"}, {"x", x0 + dx}, {"y", y0 + dy}});
        Seconds(0.6f);
    }

    // Taps one object of `kind`, swiping the ball until one can be hit (false if never).
    bool TapKind(int kind) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Json answer = driver.Execute(Json{{"do", "tap_kind"}, {"kind", kind}});
            if (answer.value("ok", false)) {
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

    std::string lastError;
    Log log;
    MemoryPreferenceStore store;
    RecordingAudioDevice audio{std::make_unique<HeadlessAudioDevice>(log)};
    Scene scene{SceneDef{.log = &log,
                         .audio = &audio,
                         .store = &store,
                         .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                         .assetRoot = PL_ASSET_DIR,
                         .seed = 7,
                         .screenSize = {540, 960}}};
    // Frames as the app steps them headless: events, the frame, then the UI's draw list.
    HeadlessWindow window;
    Driver driver{scene, DriverDef{.step = [this](float dt) {
                                       window.PollEvents(scene);
                                       scene.Tick(dt);
                                       window.Present(scene);
                                   }}};
};

}  // namespace

TEST_F(PlayLevelEndToEnd, ClearsLevelOneByTappingEachKindThreeTimes) {
    StartLevel(1);
    const Json start = State("level")["objects"];
    ASSERT_EQ(start.size(), 12u) << "level 1 has 12 kinds";
    for (const auto& [kind, count] : start.items()) ASSERT_EQ(count.get<int>(), 3) << kind;

    // As a careful player: finish the kinds already in the tray first, start a new kind only
    // while the tray has room to finish it, and turn the ball when nothing fitting is in view.
    int swipes = 0, taps = 0;
    for (int step = 0; step < 400 && taps < 36; ++step) {
        const Json level = State("level");
        std::map<int, int> inTray;
        for (const Json& k : level["tray"]) ++inTray[k.get<int>()];
        std::vector<std::pair<int, int>> finish(inTray.begin(), inTray.end());
        std::sort(finish.begin(), finish.end(), [](auto& a, auto& b) { return a.second > b.second; });
        std::vector<int> candidates;
        for (auto& [kind, n] : finish) candidates.push_back(kind);
        if (level["tray"].size() <= 4) {
            for (const auto& [kind, count] : level["objects"].items()) {
                if (!inTray.count(std::stoi(kind))) candidates.push_back(std::stoi(kind));
            }
        }
        bool tapped = false;
        for (int kind : candidates) {
            if (driver.Execute(Json{{"do", "tap_kind"}, {"kind", kind}}).value("ok", false)) {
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
        ASSERT_FALSE(State("level")["isOutOfBox"].get<bool>()) << "the tray filled up";
    }
    ASSERT_EQ(taps, 36) << "every object was tapped once (" << swipes << " swipes)";
    Seconds(0.5f);
    const Json level = State("level");
    EXPECT_TRUE(level["isComplete"].get<bool>());
    EXPECT_EQ(level["pairCount"], 0);
    EXPECT_TRUE(level["objects"].empty());
    EXPECT_EQ(State("profile")["level"], 2) << "the win advances the level";
    Seconds(6);
    bool clearShown = false;
    for (const Json& p : State("popups")) clearShown = clearShown || p == "Clear" || p == "NewPackProgress";
    EXPECT_TRUE(clearShown) << State("popups").dump();
}

TEST_F(PlayLevelEndToEnd, LosesLevelTwoToAFullTray) {
    StartLevel(2);
    const Json objects = State("level")["objects"];
    int tapped = 0;
    for (const auto& [kind, count] : objects.items()) {
        if (tapped == 7) break;
        ASSERT_TRUE(TapKind(std::stoi(kind))) << "kind " << kind << " never came into reach: " << lastError;
        ++tapped;
    }
    ASSERT_EQ(tapped, 7);
    Seconds(0.5f);
    const Json level = State("level");
    EXPECT_EQ(level["tray"].size(), 7u);
    EXPECT_TRUE(level["isOutOfBox"].get<bool>());
    std::set<std::string> popups;
    for (const Json& p : State("popups")) popups.insert(p.get<std::string>());
    EXPECT_TRUE(popups.count("TimeUp")) << State("popups").dump();
}
