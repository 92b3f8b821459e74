/*
 * Checks the remote settings from their defaults to the end of a fetch, using documents served
 * over the loopback interface. A Launch bundles a scene, a log capture and a curl client; its
 * Start hands a service to the manager, and Settle alternates between waiting for the client and
 * ticking frames until the manager reports the end. The tests then compare the settings, the log,
 * the server's request list and the cache file. The manager belongs to the live scene, so a new
 * scene begins again from the defaults, and a cache file is what carries values from one launch to
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/SwitchableHttpClient.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/OfflineHttpClient.h"
#include "services/HttpRemoteConfigService.h"
#include "services/RemoteConfigMgr.h"
#include "support/LoopbackHttpServer.h"

using namespace pl;

TEST(RemoteConfigMgr, HoldsTheDefaultsUntilAFetchEnds) {
    Scene scene;
    const RemoteConfigMgr& rc = RemoteConfigMgr::I();
    EXPECT_EQ(rc.coinToContinue, 100);
    EXPECT_EQ(rc.optionLimitContinueVideo, 0) << "video continue once a day";
    EXPECT_TRUE(rc.showTime);
    EXPECT_TRUE(rc.EnableCombo);
    EXPECT_FALSE(rc.handleNoInternet);
    EXPECT_FALSE(rc.ShowDecor);
    EXPECT_EQ(rc.customData, "") << "no level correction";
    // isFinish reports that a fetch has ended. None was started here, so it stays false however
    // long the scene lives.
    EXPECT_FALSE(rc.isFinish);
}

TEST(RemoteConfigMgr, RegistersSixDefaultsWithoutTheCorrection) {
    using V = RemoteConfigMgr::DefaultValue;
    // Comparing vectors makes the order part of the expectation. CustomData is served like the
    // other keys but has no entry here.
    const std::vector<std::pair<std::string, V>> expected = {
        {"CoinToContinue", V(int32_t(100))}, {"OptionLimitContinueVideo", V(int32_t(0))},
        {"ShowTimer", V(true)},              {"EnableCombo", V(true)},
        {"HandleNoInternet", V(false)},      {"ShowDecor", V(false)},
    };
    EXPECT_EQ(RemoteConfigMgr::DefaultMap(), expected);
}

TEST(RemoteConfigMgr, SettingsAreScopedToTheScene) {
    {
        // The inner block destroys this scene before the next one is built, so the changed values
        // go with it.
        Scene scene;
        RemoteConfigMgr::I().coinToContinue = 250;
        RemoteConfigMgr::I().isFinish = true;
    }
    Scene next;
    EXPECT_EQ(RemoteConfigMgr::I().coinToContinue, 100) << "the next start begins from the defaults";
    EXPECT_FALSE(RemoteConfigMgr::I().isFinish);
}

// ---- the fetch sequence against a served document ------------------------------------


namespace {

using pl::test::LoopbackHttpServer;
using pl::test::ScratchDir;

// One launch: a scene, a client, the sequence started, frames ticked until it has ended
// (or clearly never will). Nothing sleeps: the test waits for the client's worker to have
// answered, then ticks the frame that delivers the answer.
struct Launch {
    // First member, because the log capture and the client are both built from it. It is also
    // destroyed last, after both of them.
    Scene scene;
    LogCapture log{scene.GetLog()};
    CurlHttpClient http{scene.MainThread()};

    // Ownership of the service passes to the manager, while the service keeps plain pointers to
    // this Launch's client and the scene's log. An empty url stands for no configured address.
    void Start(const std::string& url, const std::string& cache, int timeoutMs = 2000) {
        RemoteConfigMgr::I().StartFetch(std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigServiceDef{
            .url = url,
            .http = &http,
            .mainThread = scene.MainThread(),
            .cacheFile = cache,
            .timeoutMs = timeoutMs,
            .log = &scene.GetLog()}));
    }
    void Settle() {
        // The cap of eight rounds keeps a sequence that never ends from hanging the test: the loop
        // runs out, and the caller's check of isFinish fails instead.
        for (int i = 0; i < 8 && !RemoteConfigMgr::I().isFinish; ++i) {
            http.WaitIdle();
            scene.Tick(1.0f / 60);
        }
    }
};

// A snapshot of the settings, so that one comparison covers them together and a failure prints
// them side by side.
struct Settings {
    int32_t coin, video;
    bool timer, combo, offline, decor;
    std::string custom;
    // The defaulted comparison goes through the members by itself, so a field added later is
    // compared without a change here.
    friend bool operator==(const Settings&, const Settings&) = default;
    // GoogleTest uses this operator to print a mismatch; without it the struct would appear as raw
    // bytes.
    friend std::ostream& operator<<(std::ostream& out, const Settings& s) {
        return out << "{coin " << s.coin << ", video " << s.video << ", timer " << s.timer << ", combo " << s.combo
                   << ", offline " << s.offline << ", decor " << s.decor << ", custom '" << s.custom << "'}";
    }
};

Settings Read() {
    const RemoteConfigMgr& rc = RemoteConfigMgr::I();
    // Filled by position, so the order must follow the declaration in Settings. Two neighbours of
    // the same type, such as timer and combo, could be swapped without a compile error.
    return {rc.coinToContinue, rc.optionLimitContinueVideo, rc.showTime, rc.EnableCombo,
            rc.handleNoInternet, rc.ShowDecor, rc.customData};
}

const Settings kDefaults{100, 0, true, true, false, false, ""};
void ExpectDefaults(const Settings& s) { EXPECT_EQ(s, kDefaults); }

// Each value differs from its default, for example 150 against 100 for the coins and false against
// true for the timer, so a key that was not applied cannot go unnoticed.
constexpr const char* kServed = R"({"CoinToContinue": 150, "OptionLimitContinueVideo": 1, "ShowTimer": false,
    "EnableCombo": false, "HandleNoInternet": true, "ShowDecor": true, "CustomData": "acct-7,12,FixLevel12"})";

}  // namespace

TEST(RemoteConfigFetch, ServedValuesArriveAndAreCachedForALaterLaunchWithoutNetwork) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, kServed}; });
    ASSERT_TRUE(server.Running());
    // Lives outside both launch blocks, so the cache file written by the first launch is still
    // there for the second.
    ScratchDir dir;
    const std::string cache = dir.File(HttpRemoteConfigService::kCacheFileName);
    {
        Launch first;
        first.Start(server.Url("/config"), cache);
        // StartFetch returns before any answer is delivered; the result comes in a later frame,
        // which Settle ticks.
        EXPECT_FALSE(RemoteConfigMgr::I().isFinish) << "nothing completes inside the call";
        first.Settle();
        ASSERT_TRUE(RemoteConfigMgr::I().isFinish);
        EXPECT_TRUE(first.log.Contains(LogLevel::Warning, "Load Config Completed."));
        EXPECT_EQ(Read(), (Settings{150, 1, false, false, true, true, "acct-7,12,FixLevel12"}));
        ASSERT_EQ(server.Requests().size(), 1u) << "one fetch per run";
        EXPECT_EQ(server.Requests()[0].method, "GET");
    }
    {
        // The next launch has no network: the fetch fails and the activated values stand.
        Launch second;
        EXPECT_EQ(RemoteConfigMgr::I().coinToContinue, 100) << "a launch starts from the defaults";
        // Same cache file, but no address. The 150 checked below can therefore come from nowhere
        // but the values stored by the first launch.
        second.Start("", cache);
        second.Settle();
        EXPECT_TRUE(second.log.Contains(LogLevel::Warning, "Load Config Failed."));
        EXPECT_EQ(RemoteConfigMgr::I().coinToContinue, 150);
        EXPECT_EQ(RemoteConfigMgr::I().customData, "acct-7,12,FixLevel12");
        EXPECT_FALSE(RemoteConfigMgr::I().showTime);
    }
}

TEST(RemoteConfigFetch, FailuresEndTheSequenceWithTheDefaults) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        bool configured;
        int timeoutMs;
    };
    // The reply of the first case is never used, because without an address no request is sent.
    // The server error carries a well-formed 999, so it has to be refused for its status and not
    // for its body.
    const Case cases[] = {
        {"no address configured", {}, false, 2000},
        {"server error", {500, R"({"CoinToContinue": 999})"}, true, 2000},
        {"not a JSON object", {200, "[1, 2, 3]"}, true, 2000},
        {"not JSON at all", {200, "<html>"}, true, 2000},
        // A short limit keeps the test quick; the game's is a few seconds.
        {"never answers", {.silent = true}, true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case, so its request list starts empty and the count below belongs to
        // this case alone.
        LoopbackHttpServer server([&c](const auto&) { return c.reply; });
        ScratchDir dir;
        Launch launch;
        launch.Start(c.configured ? server.Url("/config") : "", dir.File("cache.json"), c.timeoutMs);
        launch.Settle();
        // The flag is set after a failure too. It means that the sequence is over, not that values
        // arrived.
        EXPECT_TRUE(RemoteConfigMgr::I().isFinish);
        EXPECT_TRUE(launch.log.Contains(LogLevel::Warning, "Load Config Failed."));
        EXPECT_FALSE(launch.log.Contains("Load Config Completed."));
        ExpectDefaults(Read());
        // Exactly one request even when the server fails or stays silent: a failed fetch is not
        // repeated within the launch.
        EXPECT_EQ(server.Requests().size(), c.configured ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(dir.File("cache.json"))) << "nothing was activated";
    }
}

TEST(RemoteConfigFetch, WrongKindsAndOutOfRangeValuesKeepTheirDefaultsAndAreLogged) {
    struct Case {
        const char* document;
        int32_t coin;      // expected
        int32_t video;     // expected
        bool timer;        // expected
        std::string custom;
        const char* logged;  // a warning naming the refused key, or "" for none
    };
    // The last field is matched as a fragment of the log. 18446744073709551615 is 2^64 - 1, which
    // fits an unsigned 64-bit integer but not a signed one. 1e30 has no fraction, yet it is
    // refused with the same words as 12.5. The video limit accepts 1, in the last row, and refuses
    // 2.
    const Case cases[] = {
        {R"({"CoinToContinue": "150"})", 100, 0, true, "", "CoinToContinue is text"},
        {R"({"CoinToContinue": 12.5})", 100, 0, true, "", "CoinToContinue is a number with a fraction"},
        {R"({"ShowTimer": 0})", 100, 0, true, "", "ShowTimer is a whole number"},
        {R"({"ShowTimer": "false"})", 100, 0, true, "", "ShowTimer is text"},
        {R"({"CustomData": 42})", 100, 0, true, "", "CustomData is a whole number"},
        {R"({"OptionLimitContinueVideo": 2})", 100, 0, true, "", "OptionLimitContinueVideo is 2"},
        // Above 32 bits the low half is kept: 2^32 + 250 reads as 250.
        {R"({"CoinToContinue": 4294967546})", 250, 0, true, "", ""},
        // 2^31 cuts to the most negative price, which would pay the player to continue.
        {R"({"CoinToContinue": 2147483648})", 100, 0, true, "", "CoinToContinue is 2147483648 (-2147483648"},
        {R"({"CoinToContinue": 18446744073709551615})", 100, 0, true, "", "beyond 64 bits"},
        {R"({"CoinToContinue": 1e30})", 100, 0, true, "", "CoinToContinue is a number with a fraction"},
        // One refused value does not take the others with it.
        {R"({"CoinToContinue": null, "ShowTimer": false, "OptionLimitContinueVideo": 1})", 100, 1, false, "",
         "CoinToContinue is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        LoopbackHttpServer server([&c](const auto&) { return LoopbackHttpServer::Reply{200, c.document}; });
        ScratchDir dir;
        Launch launch;
        launch.Start(server.Url("/config"), dir.File("cache.json"));
        launch.Settle();
        ASSERT_TRUE(RemoteConfigMgr::I().isFinish);
        // A refused value does not fail the fetch: the sequence still completes, and the key in
        // question keeps its default.
        EXPECT_TRUE(launch.log.Contains("Load Config Completed."));
        EXPECT_EQ(RemoteConfigMgr::I().coinToContinue, c.coin);
        EXPECT_EQ(RemoteConfigMgr::I().optionLimitContinueVideo, c.video);
        EXPECT_EQ(RemoteConfigMgr::I().showTime, c.timer);
        EXPECT_EQ(RemoteConfigMgr::I().customData, c.custom);
        // Tests the first character, so the empty text takes the other branch. That is the row
        // where 250 is accepted, and there no refusal may be logged.
        if (*c.logged) {
            EXPECT_TRUE(launch.log.Contains(LogLevel::Warning, c.logged));
        } else {
            EXPECT_FALSE(launch.log.Contains("keeping the default"));
        }
    }
}

TEST(RemoteConfigFetch, ADamagedCacheIsSetAsideAndASecondFetchIsRefused) {
    ScratchDir dir;
    // Cut off in the middle: neither the array nor the object is closed, so it cannot be parsed.
    ScratchDir::Write(dir.File("cache.json"), "{\"activated\": [");
    Launch launch;
    launch.Start("", dir.File("cache.json"));
    // Called before any frame is ticked, while the first sequence is still under way, so the
    // manager must refuse it. Both messages are checked ahead of Settle because they are logged
    // inside these calls.
    launch.Start("", dir.File("cache.json"));
    EXPECT_TRUE(launch.log.Contains("damaged"));
    EXPECT_TRUE(launch.log.Contains("already started"));
    launch.Settle();
    EXPECT_TRUE(RemoteConfigMgr::I().isFinish);
    ExpectDefaults(Read());
}

TEST(RemoteConfigFetch, AnOfflineClientFailsTheFetchLikeAPulledCable) {
    Scene scene;
    LogCapture log(scene.GetLog());
    OfflineHttpClient http(scene.MainThread());
    // The url is not empty, so the fetch gets as far as the client. With an empty one the sequence
    // would fail earlier and the client would count no request.
    RemoteConfigMgr::I().StartFetch(std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigServiceDef{
        .url = "http://127.0.0.1:9/config", .http = &http, .mainThread = scene.MainThread(), .log = &scene.GetLog()}));
    for (int i = 0; i < 4; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_TRUE(RemoteConfigMgr::I().isFinish);
    EXPECT_TRUE(log.Contains(OfflineHttpClient::kError));
    ExpectDefaults(Read());
}

TEST(RemoteConfigFetch, ACutNetworkNeverReachesTheServer) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, kServed}; });
    Scene scene;
    LogCapture log(scene.GetLog());
    // Wraps a real client aimed at a running server, so a request that slipped past the cut would
    // appear in the server's list. The network is cut from construction on, before the fetch
    // starts.
    SwitchableHttpClient http(std::make_unique<CurlHttpClient>(scene.MainThread()), scene.MainThread(), /*cut=*/true);
    RemoteConfigMgr::I().StartFetch(std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigServiceDef{
        .url = server.Url("/config"), .http = &http, .mainThread = scene.MainThread(), .log = &scene.GetLog()}));
    for (int i = 0; i < 4; ++i) {
        // Comes before the tick, so an answer that is ready is delivered in this frame and the
        // four rounds are enough.
        http.WaitIdle();
        scene.Tick(1.0f / 60);
    }
    EXPECT_TRUE(RemoteConfigMgr::I().isFinish);
    EXPECT_TRUE(log.Contains(SwitchableHttpClient::kCutError));
    EXPECT_TRUE(server.Requests().empty());
    ExpectDefaults(Read());
}
