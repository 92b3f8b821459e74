// Playing with the network cut, on the whole game through the driver: the level starts are
// reported without internet, the offline banners take turns at the bottom of the game
// screen when the remote setting allows them, and nothing else changes.
#include <gtest/gtest.h>

#include <memory>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/HttpRemoteConfigService.h"
#include "services/NoInternetController.h"
#include "services/RemoteConfigMgr.h"
#include "support/GameSceneDef.h"

using namespace pl;
using pl::test::ScratchDir;
using Json = Driver::Json;

namespace {

// Each test gets its own scene, store and scratch directory, so no banner turn or cached setting
// carries over in them. A test calls Start first, then drives the game through JSON requests and
// reads back events and scene objects.
class OfflinePlay : public ::testing::Test {
protected:
    // `bannersAllowed`: what an earlier launch activated for "HandleNoInternet", read back
    // from the cache beside the profile since this launch has no network.
    void Start(bool bannersAllowed) {
        // Written before the scene is built, so the file is in place whenever the remote config
        // first looks for it. Start(true) leaves {"activated":{"HandleNoInternet":true}}.
        ScratchDir::Write(dir.File(HttpRemoteConfigService::kCacheFileName),
                          Json{{"activated", {{"HandleNoInternet", bannersAllowed}}}}.dump());
        PlaySceneBuilder::Build(scene, PlaySceneDef{.dataDir = dir.Path()});
        GameDriver::Attach(driver);
        Run(Json{{"do", "frames"}, {"n", 3}});
        // Checks that the cached value arrived before a test draws conclusions from it. ASSERT
        // macros return without a value, so Start has to stay void.
        ASSERT_TRUE(RemoteConfigMgr::I().isFinish);
        ASSERT_EQ(RemoteConfigMgr::I().handleNoInternet, bannersAllowed);
    }
    Json Run(const Json& request) { return driver.Execute(request); }
    // The tests count on a read using up the events: a call whose result is dropped clears the
    // slate for the next check.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        // The reply needs a name of its own: the loop below holds a reference into it, which a
        // temporary would not outlive.
        const Json answer = Run(Json{{"do", "state"}, {"sections", {"events"}}});
        for (const Json& e : answer["state"]["events"]) {
            names.push_back(e["name"]);
        }
        return names;
    }
    // The banner showing, or -1; -2 when more than one shows.
    int ShownBanner() {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            GameObject* b = scene.FindPath("Game/NoInternetBanner/Banner" + std::to_string(i));
            EXPECT_NE(b, nullptr);
            // Being active in the hierarchy counts a banner under a hidden parent as not showing.
            // With banners 0 and 1 both up, shown goes -1, 0, -2, and a third cannot bring it back
            // from -2.
            if (b && b->ActiveInHierarchy()) shown = shown == -1 ? i : -2;
        }
        return shown;
    }
    bool ParentShown() {
        GameObject* p = scene.FindPath("Game/NoInternetBanner");
        return p && p->ActiveSelf();
    }

    // Order matters: the scene is built from the log, audio and store, and the driver from the
    // scene. Destruction runs in reverse, so each goes before what it was built on.
    ScratchDir dir;
    Log log;
    MemoryPreferenceStore store;
    HeadlessAudioDevice audio{log};
    Scene scene{test::GameSceneDef(log, audio, store, 5)};
    Driver driver{scene, DriverDef{}};
};

}  // namespace

TEST_F(OfflinePlay, BannersTakeTurnsFromLevelToLevelWhileTheNetworkIsCut) {
    Start(true);
    EXPECT_FALSE(ParentShown()) << "hidden until a level starts offline";
    const Json cut = Run(Json{{"do", "net"}, {"reachable", false}});
    ASSERT_TRUE(cut.value("ok", false)) << cut.dump();
    EXPECT_EQ(cut["reachable"], false);
    Events();  // what came before the cut

    int previous = -1;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Run(Json{{"do", "start_level"}, {"level", 3}}).value("ok", false));
        Run(Json{{"do", "frames"}, {"n", 2}});
        EXPECT_TRUE(ParentShown());
        const int shown = ShownBanner();
        // Rejects both -1 and -2, so the turn worked out below starts from a real index.
        ASSERT_GE(shown, 0) << "exactly one banner";
        if (previous < 0) {
            EXPECT_LE(shown, 1) << "the first is one of the first two";
        } else {
            // Four starts are enough to see the wrap: a first banner of 1 must be followed by 2, 0
            // and 1.
            EXPECT_EQ(shown, (previous + 1) % 3) << "each offline start shows the next";
        }
        previous = shown;
        const auto names = Events();
        EXPECT_NE(std::find(names.begin(), names.end(), "PlayWithoutInternet"), names.end());
    }
    GameObject* background = scene.FindPath("Game/BannerBackground");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->ActiveSelf()) << "the strip behind a banner stays hidden";

    // The network comes back: the level reports it, and the banner stays for the run.
    const Json back = Run(Json{{"do", "net"}, {"reachable", true}});
    EXPECT_FALSE(back["cut"].get<bool>());
    // Lifting the cut does not promise a connection, so the online report is expected only when
    // the answer says the network is reachable.
    if (back["reachable"].get<bool>()) {
        Run(Json{{"do", "start_level"}, {"level", 3}});
        const auto names = Events();
        EXPECT_NE(std::find(names.begin(), names.end(), "PlayWithInternet"), names.end());
    }
    EXPECT_EQ(ShownBanner(), previous) << "nothing hides it";
}

// The setting governs only the banners; the event for an offline start must come either way.
TEST_F(OfflinePlay, WithTheRemoteSettingOffACutShowsNothingAndIsStillReported) {
    Start(false);
    Run(Json{{"do", "net"}, {"reachable", false}});
    Events();
    Run(Json{{"do", "start_level"}, {"level", 3}});
    Run(Json{{"do", "frames"}, {"n", 2}});
    EXPECT_FALSE(ParentShown());
    EXPECT_EQ(ShownBanner(), -1);
    const auto names = Events();
    EXPECT_NE(std::find(names.begin(), names.end(), "PlayWithoutInternet"), names.end());
}

TEST_F(OfflinePlay, TheNetCommandSaysWhatIsWrongWithARequest) {
    Start(false);
    // A missing value, a string and a number: 0 is not taken for false.
    for (const Json& bad : {Json{{"do", "net"}}, Json{{"do", "net"}, {"reachable", "no"}},
                            Json{{"do", "net"}, {"reachable", 0}}}) {
        const Json answer = Run(bad);
        // The default is true here, so an answer without "ok" fails the check too.
        EXPECT_FALSE(answer.value("ok", true)) << bad.dump();
        EXPECT_NE(answer.value("error", std::string()).find("\"reachable\": true or false"), std::string::npos);
    }
    EXPECT_FALSE(NoInternetController::I().SimulatedCut()) << "a refused request changes nothing";
}
