/*
 * Exercises analytics from the tracking manager down to real files and a loopback HTTP server.
 * Tracked events become records in a log file and, when a collector address is set, are also
 * posted in batches, with unsent ones kept in an outbox file. One GameRun is one start of the
 * game; a restart is played by closing it in an inner block and opening another over the same
 * store and directory. HTTP answers are delivered on the main thread, so a test has to call Settle
 * before it looks at their effects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/TextFile.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/AnalyticsCollector.h"
#include "services/AnalyticsEventLog.h"
#include "services/AnalyticsFileLog.h"
#include "services/TrackingManager.h"
#include "support/LoopbackHttpServer.h"

using namespace pl;
using pl::test::LoopbackHttpServer;
using pl::test::ScratchDir;

namespace {

// One run of the game as far as analytics goes: a scene over a profile that outlives it,
// a real HTTP client, and the manager started with the run's settings.
struct GameRun {
    MemoryPreferenceStore& store;
    Scene scene;
    LogCapture log{scene.GetLog()};
    // The client is built from the scene's main thread, so it must be declared after the scene; it
    // is then also destroyed first.
    CurlHttpClient http{scene.MainThread()};
    TrackingManager* tm = nullptr;

    // The default clock is 2026-12-25T07:00:00Z in milliseconds. A run started with 1798182060000
    // is 60,000 ms later, at 07:01:00.
    GameRun(MemoryPreferenceStore& profile, TrackingManagerDef def, int64_t clockMs = 1798182000000)
        : store(profile), scene(SceneDef{.store = &profile}) {
        // Set before the manager exists, so that the records of the run's start carry this time
        // too.
        scene.Wall().Set(clockMs);
        def.http = &http;
        tm = &scene.CreateObject("TrackingManager").AddComponent<TrackingManager>(std::move(def));
    }
    // Until every request sent so far is answered and the answer delivered.
    void Settle(int frames = 3) {
        // One round is not always enough, because the tick that delivers an answer may also send a
        // request. Leftovers, for example, are posted by the first round's tick, and their answer
        // is awaited and delivered in the second.
        for (int i = 0; i < frames; ++i) {
            http.WaitIdle();
            scene.Tick(1.0f / 60);
        }
    }
};

// Keeps file order and repeats, and leaves out records of other kinds such as logins, so a test
// can compare the exact list of events for one service.
std::vector<std::string> EventNames(const std::vector<Json>& records, const std::string& service) {
    std::vector<std::string> names;
    for (const Json& r : records) {
        if (r["service"] == service && r["kind"] == "event") names.push_back(r["name"]);
    }
    return names;
}

}  // namespace

TEST(AnalyticsEventLog, EveryDeliveryIsARecordOnDiskThatOutlivesTheRun) {
    // Profile and directory live outside the blocks below, since they are what the second run
    // inherits from the first.
    MemoryPreferenceStore profile;
    ScratchDir dir;
    const std::string file = dir.File(AnalyticsFileLog::kFileName);
    {
        GameRun first(profile, TrackingManagerDef{.dataDir = dir.Path()});
        // The value types are spelled out because a record stores a type with each parameter: "4"
        // stays text although it looks like a number.
        first.tm->TrackEvent("TimeUp", AnalyticsParams{{"Level", std::string("4")}, {"Count", int32_t(3)}});
        first.tm->TrackLimitedEvent("af_ad_view", {{"af_adrev_ad_type", std::string("RewardedVideo")}});
    }
    {
        GameRun second(profile, TrackingManagerDef{.dataDir = dir.Path()}, 1798182060000);
        second.tm->TrackEvent("Clear");
    }
    const std::vector<Json> records = AnalyticsFileLog::ReadRecords(file);
    // The three lists show the routing: TrackEvent reaches the social and app services but not
    // attribution, while TrackLimitedEvent reaches attribution alone.
    EXPECT_EQ(EventNames(records, "social"), (std::vector<std::string>{"TimeUp", "Clear"}));
    EXPECT_EQ(EventNames(records, "app"), (std::vector<std::string>{"TimeUp", "Clear"}));
    EXPECT_EQ(EventNames(records, "attribution"), (std::vector<std::string>{"af_ad_view"}));

    // The general event as the general analytics service took it: its parameters in the
    // caller's order, the 32-bit count widened to 64 bits, at the run's clock.
    const auto timeUp = std::find_if(records.begin(), records.end(),
                                     [](const Json& r) { return r["service"] == "app" && r["name"] == "TimeUp"; });
    ASSERT_NE(timeUp, records.end());
    EXPECT_EQ((*timeUp)["time"], "2026-12-25T07:00:00Z");
    EXPECT_EQ((*timeUp)["channel"], "general");
    // Parameters are stored as an array of key, type and value, so this comparison fails on a
    // changed order as well as on a changed value.
    EXPECT_EQ((*timeUp)["params"], Json::parse(R"([{"key":"Level","type":"text","value":"4"},
                                                 {"key":"Count","type":"int64","value":3}])"));
    const auto clear = std::find_if(records.begin(), records.end(), [](const Json& r) { return r["name"] == "Clear"; });
    ASSERT_NE(clear, records.end());
    EXPECT_EQ((*clear)["time"], "2026-12-25T07:01:00Z");
    // Each run's start is on record too: the activation and the login.
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const Json& r) { return r["kind"] == "login"; }), 2);
}

TEST(AnalyticsEventLog, TheFileIsCappedAndRotated) {
    ScratchDir dir;
    const std::string path = dir.File("events.jsonl");
    AnalyticsFileLog file(AnalyticsFileLogDef{.path = path, .maxBytes = 1000});
    // A record takes some 60 bytes, so 200 of them come to nearly twelve times the cap and force
    // the file to rotate again and again.
    for (int i = 0; i < 200; ++i) file.Write(Json{{"name", "event_" + std::to_string(i)}, {"pad", std::string(30, 'x')}});
    EXPECT_LE(TextFile::Size(path), 1000);
    EXPECT_LE(TextFile::Size(file.RotatedPath()), 1000);
    const auto newest = AnalyticsFileLog::ReadRecords(path);
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["name"], "event_199") << "the newest records are kept";
    const auto older = AnalyticsFileLog::ReadRecords(file.RotatedPath());
    ASSERT_FALSE(older.empty());
    // If the current file holds 16 records, they are event_184 to event_199, and the rotated one
    // must end with event_183, which is 199 - 16. A gap or an overlap at the rotation would break
    // this.
    EXPECT_EQ(older.back()["name"], "event_" + std::to_string(199 - int(newest.size())))
        << "the rotated file ends where the current one begins";
    // Nothing else was left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);
}

TEST(AnalyticsCollector, BatchesArePostedAndWhatFailsIsKeptForTheNextRun) {
    MemoryPreferenceStore profile;
    ScratchDir dir;
    const std::string outbox = dir.File(AnalyticsCollector::kOutboxFileName);
    // Answers every post with an error, so the batch reaches a server but is not accepted.
    LoopbackHttpServer down([](const auto&) { return LoopbackHttpServer::Reply{503, "{}"}; });
    {
        GameRun offline(profile, TrackingManagerDef{.dataDir = dir.Path(), .collectorUrl = down.Url("/collect")});
        offline.tm->TrackEvent("StartTutorial");
        offline.tm->ApplicationOnPause(true);  // a pause sends at once
        offline.Settle();
        // Settle runs several rounds, so a count of one also shows that a failed batch is not sent
        // again on the very next frames.
        ASSERT_EQ(down.Requests().size(), 1u);
        EXPECT_EQ(down.Requests()[0].method, "POST");
        EXPECT_TRUE(offline.log.Contains("analytics batch not sent (HTTP 503)"));
        EXPECT_GT(offline.scene.PlainSingleton<AnalyticsEventLog>().Collector()->Pending(), 0u);
    }
    // Read after the run has ended, so this is what a new start of the game would find.
    const auto kept = AnalyticsFileLog::ReadRecords(outbox);
    EXPECT_EQ(EventNames(kept, "social"), (std::vector<std::string>{"StartTutorial"}));

    // A 204 has no body, so the status alone must be enough for the batch to count as delivered.
    LoopbackHttpServer up([](const auto&) { return LoopbackHttpServer::Reply{204, ""}; });
    {
        GameRun online(profile, TrackingManagerDef{.dataDir = dir.Path(), .collectorUrl = up.Url("/collect")});
        online.Settle();  // the leftovers are due at the first frame
        ASSERT_EQ(up.Requests().size(), 1u);
        const Json body = Json::parse(up.Requests()[0].body);
        // The new run adds records of its own start, so being first in the batch shows that older
        // records keep their place ahead of them.
        EXPECT_EQ(EventNames(body["records"].get<std::vector<Json>>(), "social")[0], "StartTutorial")
            << "the last run's records go first";
        EXPECT_EQ(online.scene.PlainSingleton<AnalyticsEventLog>().Collector()->Pending(), 0u);
        // A batch falls due after its interval of real time, not every frame.
        online.tm->TrackEvent("Clear");
        // Two more frames are a thirtieth of a second, so the new event has to wait; the 31 s
        // below are enough to make the batch due.
        online.Settle(2);
        EXPECT_EQ(up.Requests().size(), 1u);
        online.scene.AdvanceSeconds(31);
        online.Settle();
        ASSERT_EQ(up.Requests().size(), 2u);
        EXPECT_NE(up.Requests()[1].body.find(R"("Clear")"), std::string::npos);
    }
    // Checked once the run is over, so closing the game must not write delivered records back
    // either.
    EXPECT_TRUE(AnalyticsFileLog::ReadRecords(outbox).empty()) << "sent records leave the outbox";
}

TEST(AnalyticsCollector, TheOutboxIsCapped) {
    ScratchDir dir;
    const std::string outbox = dir.File("outbox.jsonl");
    // Neither a client nor an address is given, so nothing can be sent and everything added stays
    // pending until the cap pushes it out.
    AnalyticsCollector collector(AnalyticsCollectorDef{.outboxPath = outbox, .maxPending = 10});
    // With room for 10 of 25, e0 to e14 are dropped, which makes 15, and e15 to e24 remain.
    for (int i = 0; i < 25; ++i) collector.Add(Json{{"name", "e" + std::to_string(i)}});
    EXPECT_EQ(collector.Pending(), 10u);
    EXPECT_EQ(collector.Dropped(), 15u);
    const auto kept = AnalyticsFileLog::ReadRecords(outbox);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front()["name"], "e15") << "the oldest go first";
}

// Either the setting or a refusal is enough to stop tracking. A player who has not been asked yet
// is tracked like one who allowed it.
TEST(AnalyticsOptOut, TheSettingOrARefusalStopsTheLogAndTheCollector) {
    struct Case {
        const char* what;
        bool setting;
        GameData::TrackingChoice choice;
        bool tracked;
    };
    const Case cases[] = {
        {"allowed", false, GameData::TrackingChoice::Allowed, true},
        {"not asked", false, GameData::TrackingChoice::NotAsked, true},
        {"asked not to track", false, GameData::TrackingChoice::Refused, false},
        {"opted out by setting", true, GameData::TrackingChoice::Allowed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore profile;
        ScratchDir dir;
        LoopbackHttpServer collector([](const auto&) { return LoopbackHttpServer::Reply{200, "{}"}; });
        // The collector address is set in each case and the pause below forces a send, so an empty
        // request list can only mean that tracking was off.
        GameRun run(profile, TrackingManagerDef{.dataDir = dir.Path(), .collectorUrl = collector.Url("/c"), .optOut = c.setting});
        // The choice is made after the manager was created, so it must take effect during the run
        // and not just at the next start.
        GameData::SetTrackingChoice(c.choice);
        run.tm->TrackEvent("Clear");
        run.tm->ApplicationOnPause(true);
        run.Settle();
        const auto records = AnalyticsFileLog::ReadRecords(dir.File(AnalyticsFileLog::kFileName));
        EXPECT_EQ(EventNames(records, "app").size(), c.tracked ? 1u : 0u);
        EXPECT_EQ(collector.Requests().empty(), !c.tracked);
        // The in-memory log has to agree with the file: an event that is not tracked is not
        // counted there either.
        EXPECT_EQ(run.scene.PlainSingleton<AnalyticsEventLog>().Count("social", "Clear"), c.tracked ? 1 : 0);
    }
}

TEST(AnalyticsSecrets, TheAttributionKeyAndAppIdNeverReachALogOrARecord) {
    MemoryPreferenceStore profile;
    ScratchDir dir;
    // Long, distinctive values, so a match in the text would not be a coincidence.
    const std::string key = "SecretKey0123456789abc", app = "id9876543210";
    {
        GameRun run(profile, TrackingManagerDef{.attributionKey = key, .attributionAppId = app, .dataDir = dir.Path()});
        run.scene.GetLog().SetEnabled(true);
        run.tm->TrackLimitedEvent("af_ad_view");
        run.tm->TrackEvent("Clear");
        // Adds the lifetime-value report to the limited and general events, so that their
        // different paths are all searched.
        run.tm->TrackingLTV("ltv_d7", 1.5);
        for (const LogLine& line : run.log.Lines()) {
            EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(app), std::string::npos) << line.text;
        }
        // Without this check the loop above would also pass on an empty log and prove nothing.
        EXPECT_FALSE(run.log.Lines().empty()) << "the adapters did log; just not the secrets";
    }
    // The file is searched as raw text, so a secret would be found in any field, not just in the
    // ones a parser is asked for.
    const std::string text = ScratchDir::Read(dir.File(AnalyticsFileLog::kFileName));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(key), std::string::npos);
    EXPECT_EQ(text.find(app), std::string::npos);
}

TEST(AnalyticsLifetimeValue, TheDatabaseIsReadOverHttpAtLtvSlashId) {
    MemoryPreferenceStore profile;
    LoopbackHttpServer db([](const LoopbackHttpServer::Request& r) {
        // The path is the base address, then ltv, then the identifier with .json added. One value
        // is a number and the other is text, and both must be understood: "0.5" is reported below
        // as the number 0.5.
        if (r.path == "/db/ltv/6f1a-22.json") return LoopbackHttpServer::Reply{200, R"({"d1ltv": 0.25, "d3ltv": "0.5"})"};
        return LoopbackHttpServer::Reply{200, "null"};
    });
    // No data directory is given, so the reported event is looked up in the in-memory log.
    GameRun run(profile, TrackingManagerDef{.databaseUrl = db.Url("/db")});
    run.tm->CheckAndLogLTV("6f1a-22");
    run.Settle();
    ASSERT_EQ(db.Requests().size(), 1u);
    EXPECT_EQ(db.Requests()[0].method, "GET");
    EXPECT_TRUE(GameData::GetFlag("ltv_d1"));
    EXPECT_TRUE(GameData::GetFlag("ltv_d3"));
    // The record has no seven-day value, so that flag must stay unset.
    EXPECT_FALSE(GameData::GetFlag("ltv_d7"));
    const AnalyticsLogEntry* d3 = run.scene.PlainSingleton<AnalyticsEventLog>().Last("app", "ltv_d3");
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->params, (AnalyticsParams{{"ltv", 0.5}}));

    // Another install's record is empty: nothing is reported, nothing is set.
    run.tm->CheckAndLogLTV("0b2c-99");
    run.Settle();
    EXPECT_EQ(db.Requests().size(), 2u);
    EXPECT_FALSE(GameData::GetFlag("ltv_d7"));
}
