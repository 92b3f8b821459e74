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
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/StateManager.h"
#include "services/ATTController.h"
#include "services/AnalyticsEventLog.h"
#include "services/CrashReporter.h"
#include "services/TrackingManager.h"
#include "support/PlaySceneTest.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

class StartupScreensTest : public test::PlaySceneTest {
protected:
    StartupScreensTest() : PlaySceneTest(11) {}
    // The scene goes first: it may still write into the profile's folder as it closes.
    ~StartupScreensTest() override { scene.reset(); }

    void Build(bool loading, const std::map<std::string, int>& profile = {}) {
        PlaySceneTest::Build(profile, PlaySceneDef{.dataDir = dir.Path(), .loadingScene = loading});
        Frames(1);
    }
    bool Showing(const std::string& path) { return Active(path); }
    // A finger down and up on the element's centre, one frame each; the path of what the
    // finger landed on.
    std::string Tap(const std::string& path) {
        GameObject* hit = Find(path) ? HitAt(path) : nullptr;
        const std::string target = hit ? Driver::PathOf(*hit) : "";
        PlaySceneTest::Tap(path);
        return target;
    }

    ScratchDir dir;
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

    Seconds(10);
    EXPECT_TRUE(Showing("Loading")) << "the panel holds the game however long it shows";
    EXPECT_FALSE(Showing("TrackingPrompt"));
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

TEST_F(StartupScreensTest, EachTrackingAnswerIsKeptAndLeadsOnAsItSays) {
    struct Case {
        const char* button;
        GameData::TrackingChoice choice;
        bool opensAtOnce;
        bool notNowEvent;
    };
    const Case cases[] = {
        {"ButtonAllow", GameData::TrackingChoice::Allowed, false, false},
        {"ButtonAskNotToTrack", GameData::TrackingChoice::Refused, true, false},
        {"ButtonNotNow", GameData::TrackingChoice::NotAsked, true, true},
        {"ButtonGoToSetting", GameData::TrackingChoice::NotAsked, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        store.DeleteAll();
        Reopen();
        Build(true, {{"firstSplash", 0}});
        Seconds(2.2f);
        ASSERT_TRUE(Showing("TrackingPrompt"));
        EXPECT_FALSE(ButtonAt("TrackingPrompt/Dim/Background").interactable) << "not at first";
        Tap(std::string("TrackingPrompt/AskingShowNativePart/") + c.button);
        EXPECT_EQ(Showing("TrackingPrompt"), !c.opensAtOnce);
        EXPECT_EQ(GameData::GetTrackingChoice(), c.choice);
        EXPECT_EQ(store.GetInt("ShowATT", 0), c.choice == GameData::TrackingChoice::Allowed ? 1 : 0);
        EXPECT_EQ(AnalyticsEventLog::I().Count(AnalyticsEventLog::kSocial, ATTController::kNotNowEvent),
                  c.notNowEvent ? 1 : 0);
        scene->SendApplicationFocus(true);
        Frames(1);
        EXPECT_EQ(Showing("TrackingPrompt"), !c.opensAtOnce) << "the desktop never reports tracking authorised";
    }
}

TEST_F(StartupScreensTest, AfterAllowTheBackgroundTakesATapFromThreeTenthsOfASecondOnInRealTime) {
    Build(true, {{"firstSplash", 0}});
    Seconds(2.2f);
    ASSERT_TRUE(Showing("TrackingPrompt"));
    Tap("TrackingPrompt/AskingShowNativePart/ButtonAllow");  // it acts as the finger lifts
    Tap("TrackingPrompt/Dim/Background");
    EXPECT_TRUE(Showing("TrackingPrompt")) << "not yet tappable";
    scene->Time().SetTimeScale(0);  // real time: a stopped game does not hold it
    const Button& background = ButtonAt("TrackingPrompt/Dim/Background");
    Frames(16);
    EXPECT_FALSE(background.interactable) << "0.281 s after the lift";
    Frames(2);
    EXPECT_TRUE(background.interactable) << "0.312 s after the lift";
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
    // Where the report is kept, cut to one line of the card; the file's name stays.
    EXPECT_TRUE(Text("CrashNotice/Panel/Where").ends_with(CrashReporter::kShownFileName)) << Text("CrashNotice/Panel/Where");
    EXPECT_NE(Tap("Home/ButtonPlay"), "Home/Panel/ButtonPlay") << "the notice is read first";
    Tap("CrashNotice/Panel/ButtonOk");
    EXPECT_FALSE(Showing("CrashNotice"));

    // The start after that has nothing to show; the report is still kept beside the profile.
    Reopen();
    Build(false);
    EXPECT_EQ(Find("CrashNotice"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.File(CrashReporter::kShownFileName)));
}
