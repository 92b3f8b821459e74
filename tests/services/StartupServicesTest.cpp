// The start-up components one by one: the loading scene's timing, the shared readiness
// check, push messaging and the crash reporter (forced faults in child processes). The
// first-start panel and the tracking pre-prompt are pressed on the whole play scene
// (tests/app/StartupScreensTest.cpp).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/CrashReporter.h"
#include "services/PlatformServices.h"
#include "services/PushMessaging.h"
#include "services/RemoteConfigMgr.h"
#include "services/SceneLoader.h"
#include "services/ServicesBootstrap.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

constexpr float kDt = 1.0f / 64;

// A dependency check the test answers by hand.
struct HeldCheck : PlatformServices {
    std::vector<std::function<void(DependencyStatus, const std::string&)>> pending;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, const std::string&)> done) override {
        pending.push_back(std::move(done));
    }
    void Answer(DependencyStatus status) {
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& done : waiting) done(status, status == DependencyStatus::Available ? "" : "missing piece");
    }
};

}  // namespace

// ---- loading scene ---------------------------------------------------------------------

TEST(SceneLoader, OpensAfterTwoSecondsOnceFetchedOrAfterFourAtMost) {
    struct Case {
        const char* what;
        float fetchEndsAt;  // seconds of real time; < 0: never
        float opensAt;      // the first frame whose end is past this
    };
    const Case cases[] = {
        {"fetched early: at two seconds", 0.5f, 2},
        {"fetched between two and four: right after", 3.0f, 3},
        {"never fetched: at four", -1, 4},
        {"fetched after four: at four anyway", 5.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        SceneLoader& loader = scene.CreateObject("Loading").AddComponent<SceneLoader>();
        int opened = 0, openedFrame = -1;
        loader.allowSceneActivation = [&] { ++opened; };
        for (int frame = 1; frame <= 6 * 64; ++frame) {
            // The fetch ends between frames, as a main-thread continuation would.
            if (c.fetchEndsAt >= 0 && float(frame - 1) * kDt >= c.fetchEndsAt) RemoteConfigMgr::I().isFinish = true;
            scene.Tick(kDt);
            if (opened && openedFrame < 0) openedFrame = frame;
        }
        EXPECT_EQ(opened, 1) << "opens once";
        // 1/64 s frames: 2 s is frame 128, the first frame past it 129.
        const int expected = int(c.opensAt * 64) + 1;
        EXPECT_EQ(openedFrame, expected);
        EXPECT_FALSE(loader.tick);
    }
}

TEST(SceneLoader, RealTimeCountsEvenWithTheGameTimeStopped) {
    Scene scene;
    SceneLoader& loader = scene.CreateObject("Loading").AddComponent<SceneLoader>();
    scene.Time().SetTimeScale(0);
    for (int i = 0; i < 4 * 64 + 1; ++i) scene.Tick(kDt);
    EXPECT_TRUE(loader.Activated());
}

// ---- readiness check -------------------------------------------------------------------

TEST(ServicesBootstrap, ThreeCallsDuringOneCheckRunOnceInOrderOnTheMainThread) {
    Scene scene;
    auto check = std::make_shared<HeldCheck>();
    ServicesBootstrap& boot = ServicesBootstrap::I();
    boot.Configure(check);
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) boot.ChecAndTryInit([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(boot.ChecksStarted(), 1) << "one check for the three";
    EXPECT_TRUE(boot.sIsInitializing);
    EXPECT_TRUE(ran.empty());
    check->Answer(DependencyStatus::Available);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(boot.HasInstance());
    EXPECT_FALSE(boot.sIsInitializing);
    EXPECT_TRUE(boot.EventOnInitSuccess.empty());
    boot.ChecAndTryInit([&ran] { ran.push_back(4); });
    EXPECT_EQ(ran.back(), 4) << "ready: at once";
    EXPECT_EQ(boot.ChecksStarted(), 1);
}

TEST(ServicesBootstrap, AFailedCheckKeepsTheCallbacksForTheNextOne) {
    Scene scene;
    LogCapture log(scene.GetLog());
    auto check = std::make_shared<HeldCheck>();
    ServicesBootstrap& boot = ServicesBootstrap::I();
    boot.Configure(check);
    std::vector<int> ran;
    boot.ChecAndTryInit([&ran] { ran.push_back(1); });
    check->Answer(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(boot.HasInstance());
    EXPECT_FALSE(boot.sIsInitializing);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UnavailableMissing"));
    boot.ChecAndTryInit([&ran] { ran.push_back(2); });
    EXPECT_EQ(boot.ChecksStarted(), 2);
    check->Answer(DependencyStatus::Available);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(ServicesBootstrap, TheLocalCheckAnswersInALaterFrameAndPushMessagingWaitsForIt) {
    ScratchDir dir;
    Scene scene;
    LogCapture log(scene.GetLog());
    ServicesBootstrap::I().Configure(nullptr);
    PushMessaging& push = scene.CreateObject("Push").AddComponent<PushMessaging>();
    scene.Tick(kDt);  // Start: the check begins
    EXPECT_FALSE(push.Subscribed());
    scene.Tick(kDt);  // its answer, on the main thread
    EXPECT_TRUE(push.Subscribed());
    EXPECT_TRUE(log.Contains("no push service"));

    int tokens = 0;
    PushMessaging::EventOnTokenReceived().Subscribe(push, [&tokens] { ++tokens; });
    PushMessaging::OnTokenReceived("t-1");
    EXPECT_EQ(tokens, 1);
    EXPECT_EQ(PushMessaging::PushMessagingToken(), "t-1");
}

// ---- crash reporter --------------------------------------------------------------------

TEST(CrashReporterDeathTest, AFatalSignalOrAnUncaughtExceptionLeavesAReportBesideTheProfile) {
    // Forked at the statement, so the child writes where this test looks.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* what;
        void (*fault)();
        const char* expected;
    };
    const Case cases[] = {
        {"invalid memory access",
         [] {
             // Not null: a sanitizer build stops a store through null itself, before any
             // signal. The first page is never mapped. The address is read at run time, or
             // an optimising build sees the constant and rejects the store at compile time.
             volatile std::uintptr_t address = 64;
             volatile int* nowhere = reinterpret_cast<volatile int*>(address);
             *nowhere = 1;
         },
         "signal: SIGSEGV"},
        {"abort", [] { std::abort(); }, "signal: SIGABRT"},
        // Out of a thread of its own: nothing (not even the test framework) catches it there.
        {"uncaught exception",
         [] { std::thread([] { throw std::runtime_error("the tray had no eighth slot"); }).join(); },
         "uncaught exception: the tray had no eighth slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        EXPECT_DEATH(
            {
                CrashReporter::Install(dir.Path(), "9.9");
                c.fault();
            },
            "");
        const std::string report = ScratchDir::Read(dir.File(CrashReporter::kFileName));
        EXPECT_NE(report.find("Pebble Loft closed unexpectedly."), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("what: ") + c.expected), std::string::npos) << report;
        EXPECT_NE(report.find("version: 9.9"), std::string::npos);
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos);

        // The next start takes it, once.
        const auto taken = CrashReporter::TakePendingReport(dir.Path());
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->text, report);
        EXPECT_EQ(taken->path, dir.File(CrashReporter::kShownFileName));
        EXPECT_FALSE(CrashReporter::TakePendingReport(dir.Path()).has_value());
        EXPECT_NE(CrashReporter::Summary(report).find(c.expected), std::string::npos);
    }
    EXPECT_FALSE(CrashReporter::Installed()) << "the parent process never installed it";
}
