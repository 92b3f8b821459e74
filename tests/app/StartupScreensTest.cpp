// The way into the game on the whole play scene, pressed through the pointer routing: the
// loading scene and its first-start panel, the tracking pre-prompt and its answer obeyed by
// analytics, and the crash report of the last run shown at the next start.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/PlaySceneBuilder.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "screens/StateManager.h"
#include "services/AnalyticsEventLog.h"
#include "services/CrashReporter.h"
#include "services/TrackingManager.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

class StartupScreensTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64;

    void Build(bool loading, const std::map<std::string, int>& profile = {}) {
        for (const auto& [key, value] : profile) store.SetInt(key, value);
        PlaySceneBuilder::Build(*scene, PlaySceneDef{.dataDir = dir.Path(), .loadingScene = loading});
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(kDt);
    }
    void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }
    GameObject* Find(const std::string& path) { return scene->FindPath(path); }
    bool Showing(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    // A finger down and up on the element's centre, one frame each; the path of what the
    // finger landed on.
    std::string Tap(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        const RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        const Vec2 at = rect ? rect->ScreenRect().Center() : Vec2{0, 0};
        GameObject* hit = scene->Ui().Raycast(at);
        const std::string target = hit ? Driver::PathOf(*hit) : "";
        scene->GetInput().FeedPointer(PointerPhase::Down, at);
        Frames(1);
        scene->GetInput().FeedPointer(PointerPhase::Up, at);
        Frames(1);
        return target;
    }

    ScratchDir dir;
    Log log;
    MemoryPreferenceStore store;
    HeadlessHapticDevice haptics;
    HeadlessAudioDevice audio{log};
    std::unique_ptr<Scene> scene = NewScene();

    std::unique_ptr<Scene> NewScene() {
        return std::make_unique<Scene>(SceneDef{.log = &log,
                                                .audio = &audio,
                                                .store = &store,
                                                .haptics = &haptics,
                                                .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                                                .assetRoot = PL_ASSET_DIR,
                                                .seed = 11,
                                                .screenSize = {540, 960}});
    }
};

}  // namespace

TEST_F(StartupScreensTest, ANewcomerAcceptsWaitsForTheLoadingSceneAndAsksNotToBeTracked) {
    Build(true);
    ASSERT_TRUE(Showing("Loading"));
    ASSERT_TRUE(Showing("Loading/FirstSplash"));
    EXPECT_FALSE(Showing("TrackingPrompt"));
    // Home is built underneath, but a finger cannot reach it yet.
    EXPECT_NE(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay");
    EXPECT_TRUE(Showing("Loading/FirstSplash")) << "nothing was accepted by a press elsewhere";

    Seconds(5);
    EXPECT_TRUE(Showing("Loading")) << "the panel holds the game however long it shows";
    EXPECT_EQ(Tap("Loading/FirstSplash/ButtonAccept"), "Loading/FirstSplash/ButtonAccept");
    EXPECT_EQ(store.GetInt("firstSplash", -1), 0);
    Frames(1);
    EXPECT_FALSE(Showing("Loading")) << "past four seconds already: the game opens at once";
    ASSERT_TRUE(Showing("TrackingPrompt")) << "a newcomer has not answered yet";

    const int before = int(AnalyticsEventLog::I().Total());
    Tap("TrackingPrompt/AskingShowNativePart/ButtonAskNotToTrack");
    EXPECT_FALSE(Showing("TrackingPrompt"));
    EXPECT_EQ(GameData::GetTrackingChoice(), GameData::TrackingChoice::Refused);
    TrackingManager::I().TrackEvent("Clear");
    EXPECT_EQ(int(AnalyticsEventLog::I().Total()), before) << "nothing is tracked once refused";
    EXPECT_EQ(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay") << "the game is open";
}

TEST_F(StartupScreensTest, AReturningPlayerWaitsTwoSecondsAndGoesStraightHome) {
    Build(true, {{"firstSplash", 0}, {"TrackingChoice", 1}});
    EXPECT_FALSE(Showing("Loading/FirstSplash"));
    // No address configured: the fetch has failed at once, so two seconds are the wait.
    Seconds(1.9f);
    EXPECT_TRUE(Showing("Loading"));
    Seconds(0.2f);
    EXPECT_FALSE(Showing("Loading"));
    EXPECT_FALSE(Showing("TrackingPrompt")) << "already answered";
    EXPECT_EQ(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay");
}

TEST_F(StartupScreensTest, AllowNeedsATapOnTheBackgroundToGoOn) {
    Build(true, {{"firstSplash", 0}});
    Seconds(2.2f);
    ASSERT_TRUE(Showing("TrackingPrompt"));
    Tap("TrackingPrompt/AskingShowNativePart/ButtonAllow");
    EXPECT_EQ(store.GetInt("ShowATT", 0), 1);
    EXPECT_TRUE(Showing("TrackingPrompt/Dim/TapHint"));
    Seconds(0.4f);
    Tap("TrackingPrompt/Dim/Background");
    EXPECT_FALSE(Showing("TrackingPrompt"));
    EXPECT_EQ(GameData::GetTrackingChoice(), GameData::TrackingChoice::Allowed);
}

TEST_F(StartupScreensTest, WithoutTheLoadingSceneTheGameIsOpenAtOnce) {
    Build(false);
    EXPECT_EQ(Find("Loading"), nullptr);
    EXPECT_EQ(Find("TrackingPrompt"), nullptr);
    EXPECT_EQ(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay");
}

TEST_F(StartupScreensTest, ACrashOfTheLastRunIsShownAtTheNextStartOnce) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // The last run: its crash reporter installed, then a fault, in a child process.
    EXPECT_DEATH(
        {
            CrashReporter::Install(dir.Path(), "0.1");
            std::raise(SIGSEGV);
        },
        "");
    Build(false, {{"firstSplash", 0}});
    ASSERT_TRUE(Showing("CrashNotice"));
    const UiText* what = Find("CrashNotice/Panel/What")->GetComponent<UiText>();
    ASSERT_NE(what, nullptr);
    EXPECT_NE(what->text.find("SIGSEGV"), std::string::npos) << what->text;
    EXPECT_NE(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay") << "the notice is read first";
    Tap("CrashNotice/Panel/ButtonOk");
    EXPECT_FALSE(Showing("CrashNotice"));

    // The start after that has nothing to show; the report is still kept beside the profile.
    scene.reset();
    scene = NewScene();
    Build(false);
    EXPECT_EQ(Find("CrashNotice"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.File(CrashReporter::kShownFileName)));
}
