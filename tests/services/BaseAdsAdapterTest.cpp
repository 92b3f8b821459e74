#include "services/BaseAdsAdapter.h"

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/AdsManager.h"
#include "services/NetworkAdsAdapter.h"

using namespace pl;

namespace {

using AdsType = BaseAdsAdapter::AdsType;
using LoadState = BaseAdsAdapter::AdsLoadState;

// 1/64 s: binary-exact, so the loop's 2 s and 6 s waits land on frame boundaries.
constexpr float kDt = 1.0f / 64;

// An adapter whose network is a few flags the test sets; it counts the requests and when
// each one came.
struct ScriptedAdapter : BaseAdsAdapter {
    bool available = false;
    LoadState state = LoadState::Idle;
    // What a request sets the load state to, as the network answers it.
    LoadState afterRequest = LoadState::Idle;
    std::vector<float> requestedAt;

    bool IsRewardedVideoAvailable() const override { return available; }
    LoadState RewardedVideoLoadState() const override { return state; }
    void SetShowing(bool on) { mRewardedVideoShowing = on; }
    void RequestRewardAds() override {
        requestedAt.push_back(scene().Time().time());
        state = afterRequest;
    }
};

struct Loop {
    Scene scene;
    ScriptedAdapter& adapter = scene.CreateObject("AdsAdapter").AddComponent<ScriptedAdapter>();
    void Until(float t) {
        while (scene.Time().time() < double(t) - 1e-6) scene.Tick(kDt);
    }
};

}  // namespace

// When the second request goes out, and after what, for each thing the network may be
// doing when the first pass asks: the first request at once in every case.
TEST(BaseAdsAdapter, TheRewardedLoopAsksAgainAfterItsWaits) {
    struct Case {
        const char* name;
        LoadState after;       // the state the first request leaves
        float settlesAt;       // when it goes back to Idle
        float secondRequest;   // when the next pass asks
    };
    const Case cases[] = {
        {"nothing comes of it: 2 s between passes", LoadState::Idle, 0, 2.0f},
        {"a load error: 6 s, then the 2 s", LoadState::Error, 100, 8.0f},
        {"downloading until 3 s: looks every 2.3 s, then the 2 s", LoadState::Downloading, 3.0f, 4.6f + 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop;
        loop.adapter.afterRequest = c.after;
        loop.adapter.StartAdsThread({false, false, true});
        ASSERT_EQ(loop.adapter.requestedAt, (std::vector<float>{0.0f})) << "the first pass runs inside the call";
        if (c.settlesAt > 0 && c.settlesAt < 100) {
            loop.Until(c.settlesAt);
            loop.adapter.state = loop.adapter.afterRequest = LoadState::Idle;
        }
        loop.Until(c.secondRequest - 0.1f);
        EXPECT_EQ(loop.adapter.requestedAt.size(), 1u);
        loop.Until(c.secondRequest + 0.05f);
        ASSERT_EQ(loop.adapter.requestedAt.size(), 2u);
        // Each wait ends on the first frame at or past its length.
        EXPECT_NEAR(loop.adapter.requestedAt[1], c.secondRequest, 3 * kDt);
        EXPECT_EQ(loop.adapter.RequestPasses(AdsType::RewardedVideo), 2);
    }
}

TEST(BaseAdsAdapter, NoRequestWhileAVideoShowsOrIsReady) {
    for (bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "showing" : "ready");
        Loop loop;
        loop.adapter.SetShowing(showing);
        loop.adapter.available = !showing;
        loop.adapter.StartAdsThread({false, false, true});
        loop.Until(5.0f);
        EXPECT_TRUE(loop.adapter.requestedAt.empty());
        // Looked at 2.3 s and 4.6 s; the next look, at 6.9 s, finds nothing under way.
        loop.adapter.SetShowing(false);
        loop.adapter.available = false;
        loop.Until(7.0f);
        ASSERT_EQ(loop.adapter.requestedAt.size(), 1u);
        EXPECT_NEAR(loop.adapter.requestedAt[0], 6.9f, 3 * kDt);
    }
}

TEST(BaseAdsAdapter, AFlagTurnedOffStopsItsLoopAndOnStartsAFreshOne) {
    Loop loop;
    loop.adapter.StartAdsThread({false, false, true});
    EXPECT_TRUE(loop.adapter.RequestLoopRunning(AdsType::RewardedVideo));
    EXPECT_FALSE(loop.adapter.RequestLoopRunning(AdsType::Banner));
    loop.Until(1.0f);
    loop.adapter.StartAdsThread({false, false, false});
    EXPECT_FALSE(loop.adapter.RequestLoopRunning(AdsType::RewardedVideo));
    loop.Until(10.0f);
    EXPECT_EQ(loop.adapter.requestedAt.size(), 1u) << "a stopped loop asks no more";

    loop.adapter.StartAdsThread({false, false, true});
    EXPECT_EQ(loop.adapter.requestedAt.size(), 2u) << "turned on again, it asks at once";
    // The same flags again change nothing: no second loop beside the first.
    loop.adapter.StartAdsThread({false, false, true});
    loop.Until(12.05f);
    EXPECT_EQ(loop.adapter.requestedAt.size(), 3u);
}

TEST(BaseAdsAdapter, TheLoopStandsStillWhileTheGameIsPaused) {
    Loop loop;
    loop.adapter.StartAdsThread({false, false, true});
    loop.scene.Time().SetTimeScale(0);
    for (int i = 0; i < 64 * 10; ++i) loop.scene.Tick(kDt);
    EXPECT_EQ(loop.adapter.requestedAt.size(), 1u) << "its waits are game time, which a video stops";
}

// The ad front starts the loops with rewarded videos only; the network's adapter hands the
// rewarded loading to the network, so its loop makes one pass and ends.
TEST(BaseAdsAdapter, TheGamesRewardedLoopMakesOnePassAndEnds) {
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.Init();
    NetworkAdsAdapter* adapter = ads.Adapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_FALSE(adapter->AdsEnabled(AdsType::RewardedVideo));
    EXPECT_FALSE(adapter->AdsEnabled(AdsType::Banner));
    EXPECT_FALSE(adapter->AdsEnabled(AdsType::Interstitial));
    EXPECT_TRUE(adapter->RequestLoopRunning(AdsType::RewardedVideo)) << "its first pass waits its 2 s";
    scene.AdvanceSeconds(2.1f);
    EXPECT_FALSE(adapter->RequestLoopRunning(AdsType::RewardedVideo));
    EXPECT_EQ(adapter->RequestPasses(AdsType::RewardedVideo), 1);
    EXPECT_EQ(adapter->RequestPasses(AdsType::Banner), 0);
}

// Without a network the base shows nothing: it keeps the request's reason until told to
// forget it, and never calls the callback, since no video started.
TEST(BaseAdsAdapter, TheBaseKeepsTheRequestButShowsNoVideo) {
    Loop loop;
    NetworkAdapterConfig config;
    config.iOS.AppId = "ios-key";
    loop.adapter.Init(config, AdsPlatform::iOS);
    EXPECT_TRUE(loop.adapter.Inited());
    EXPECT_EQ(loop.adapter.Config().AppIdFor(AdsPlatform::iOS), "ios-key");
    bool called = false;
    EXPECT_FALSE(loop.adapter.ShowAdsReward([&](bool) { called = true; }, "MoreTime"));
    EXPECT_EQ(loop.adapter.RewardReason(), "MoreTime");
    loop.adapter.ResetRewardReason();
    EXPECT_EQ(loop.adapter.RewardReason(), "");
    loop.adapter.AdsRequestCallback(AdsType::RewardedVideo, true);
    loop.scene.Tick(kDt);
    EXPECT_FALSE(called);
}

// The keys come from the build's settings; what is not a plain key is refused without
// being repeated in the warning, and the local key stays.
TEST(NetworkAdapterConfig, KeysAreTakenFromTheSettingsOnlyWhenPlain) {
    struct Case {
        const char* android;
        const char* ios;
        const char* wantAndroid;
        const char* wantIos;
        size_t warnings;
    };
    const Case cases[] = {
        {nullptr, nullptr, "pebble-loft-local", "pebble-loft-local", 0},
        {"85460dcd", "app.ios_1-x", "85460dcd", "app.ios_1-x", 0},
        {"", "", "pebble-loft-local", "pebble-loft-local", 0},
        {"key; rm -rf /", "a b", "pebble-loft-local", "pebble-loft-local", 2},
        {"k", "0123456789012345678901234567890123456789012345678901234567890123456789", "k", "pebble-loft-local", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.android ? c.android : "(unset)");
        std::vector<std::string> warnings;
        const NetworkAdapterConfig config = NetworkAdapterConfig::Read(
            [&](const char* variable) -> const char* {
                const std::string v(variable);
                if (v == "PEBBLE_LOFT_ADS_APP_ID_ANDROID") return c.android;
                if (v == "PEBBLE_LOFT_ADS_APP_ID_IOS") return c.ios;
                return nullptr;
            },
            warnings);
        EXPECT_EQ(config.AppIdFor(AdsPlatform::Android), c.wantAndroid);
        EXPECT_EQ(config.AppIdFor(AdsPlatform::iOS), c.wantIos);
        ASSERT_EQ(warnings.size(), c.warnings);
        for (const std::string& w : warnings) {
            EXPECT_EQ(w.find("rm -rf"), std::string::npos);
            EXPECT_EQ(w.find("a b"), std::string::npos);
        }
    }
}
