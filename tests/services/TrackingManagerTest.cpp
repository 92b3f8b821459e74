/*
 * Follows analytics events from TrackingManager to the social, app and attribution services, and
 * checks who receives what, in which order and with which parameter types. The manager runs on a
 * fake platform whose answers must be set before Start, because the adapters initialise while the
 * component is being added. What was sent is read back from the scene's AnalyticsEventLog;
 * counters and report-once flags are read from the preference store. A lifetime-value lookup takes
 * two steps: CheckAndLogLTV asks for a read, and the test completes it later by hand.
 */
#include <gtest/gtest.h>

#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"
#include "services/AnalyticsPlatform.h"
#include "services/AppAnalytics.h"
#include "services/AttributionAnalytics.h"
#include "services/LocalAnalyticsPlatform.h"
#include "services/SocialAnalytics.h"
#include "services/TrackingManager.h"

using namespace pl;

namespace {

// Nothing is contacted at this address, since the fake platform ignores it. It still has to be
// set: a manager without a database address looks nothing up.
constexpr const char* kDatabase = "http://127.0.0.1:9/db";

// Every outside answer is set by the test; database reads wait until the test completes them.
struct FakePlatform : AnalyticsPlatform {
    // These starting values let the app analytics initialise during Start. With no attribution id,
    // events go out without the extra parameter.
    std::optional<std::string> udid = "device-1";
    std::optional<std::string> attributionId;
    bool ready = true;
    std::vector<std::string> readPaths;
    std::vector<std::function<void(const DatabaseRead&)>> pending;

    std::optional<std::string> DeviceUniqueId() override { return udid; }
    std::optional<std::string> AttributionId() override { return attributionId; }
    bool PlatformServicesReady() override { return ready; }
    // Records the path and keeps the callback without calling it, so a test can act between the
    // request and its answer.
    void ReadDatabase(const std::string&, const std::string& path,
                      std::function<void(const DatabaseRead&)> done) override {
        readPaths.push_back(path);
        pending.push_back(std::move(done));
    }
    void Complete(DatabaseRead read) {
        // The list is moved out before the callbacks run, so a read requested by one of them waits
        // in the new list and does not change the one being walked. The clear is needed because a
        // moved-from vector has no guaranteed content. Every waiting read gets the same answer.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& cb : callbacks) cb(read);
    }
};

struct TrackingTest : testing::Test {
    // Built before the scene that is given its address, and destroyed after it.
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();

    // Change the platform's fields before calling this. The adapters have already read them by the
    // time it returns.
    TrackingManager& Start() {
        return scene.CreateObject("TrackingManager")
            .AddComponent<TrackingManager>(TrackingManagerDef{.platform = platform, .databaseUrl = kDatabase});
    }
    AnalyticsEventLog& events() { return scene.PlainSingleton<AnalyticsEventLog>(); }
    std::vector<std::string> App() { return events().Names(AnalyticsEventLog::kApp); }
    std::vector<std::string> Social() { return events().Names(AnalyticsEventLog::kSocial); }
    std::vector<std::string> Limited() { return events().Names(AnalyticsEventLog::kAttribution); }
    // The two channels interleaved, as "general:name" / "limited:name".
    std::vector<std::string> Channels() {
        std::vector<std::string> out;
        for (const AnalyticsLogEntry& e : events().Entries()) {
            // Logins and activations are not events and are skipped. Social entries are left out
            // because a general event goes to both social and app, and would otherwise be listed
            // twice.
            if (e.kind != AnalyticsEntryKind::Event || e.service == AnalyticsEventLog::kSocial) continue;
            out.push_back(e.channel + ":" + e.name);
        }
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(TrackingTest, StartUpInitialisesTheAdaptersInOrder) {
    platform->attributionId = "attr-9";
    TrackingManager& tm = Start();
    // The order matters: the key comes first, then the app id.
    EXPECT_EQ(tm.Attribution().InitArgs(), (Names{tm.Def().attributionKey, tm.Def().attributionAppId}));
    EXPECT_TRUE(tm.Attribution().InitSuccess());
    EXPECT_EQ(tm.AttributionID(), "attr-9");
    EXPECT_TRUE(tm.Social().InitSuccess());
    EXPECT_EQ(events().CountKind(AnalyticsEventLog::kSocial, AnalyticsEntryKind::AppActivation), 1);
    EXPECT_TRUE(tm.App().InitSuccess());
    EXPECT_EQ(tm.App().UDID(), "device-1");
    // The user id is taken from the device identifier, so the two are equal whenever the platform
    // supplies one.
    EXPECT_EQ(tm.App().UserId(), "device-1");
    EXPECT_TRUE(tm.App().CollectionEnabled());
    EXPECT_EQ(events().CountKind(AnalyticsEventLog::kApp, AnalyticsEntryKind::Login), 1);
    EXPECT_EQ(&TrackingManager::I(), &tm) << "the scene's one instance";
}

TEST_F(TrackingTest, GeneralEventsReachSocialThenAppAndLimitedOnlyAttribution) {
    TrackingManager& tm = Start();
    // Removes the activation and the login logged during Start, so entry 0 below is the first
    // tracked event.
    events().Clear();
    tm.TrackEvent("level_start", AnalyticsParams{{"level", int32_t(3)}});
    tm.TrackLimitedEvent("af_level_achieved", {{"af_level", int32_t(3)}});
    tm.TrackEvent("home_open");
    tm.TrackEvent("booster_buy", "booster", "hint");

    // Three general events at two services each make six, and the one limited event makes seven.
    ASSERT_EQ(events().Entries().size(), 7u);
    EXPECT_EQ(events().Entries()[0].service, "social") << "social-network adapter first";
    EXPECT_EQ(events().Entries()[1].service, "app");
    EXPECT_EQ(Social(), (Names{"level_start", "home_open", "booster_buy"}));
    EXPECT_EQ(App(), (Names{"level_start", "home_open", "booster_buy"}));
    EXPECT_EQ(Limited(), (Names{"af_level_achieved"}));
    EXPECT_EQ(events().Last("attribution", "af_level_achieved")->channel, "limited");
    EXPECT_EQ(events().Last("app", "level_start")->channel, "general");
    EXPECT_EQ(events().Last("app", "booster_buy")->params, (AnalyticsParams{{"booster", "hint"}}));
    EXPECT_TRUE(events().Last("app", "home_open")->params.Empty()) << "no attribution id, no parameter";
}

TEST_F(TrackingTest, EachServiceReceivesParametersInItsOwnTypes) {
    TrackingManager& tm = Start();
    // Marks the event for a limited copy, so the single TrackEvent call below reaches all three
    // services.
    tm.SetLimitedEventList({{"typed", true}});
    // The 64-bit value is 2^40, so a cut to 32 bits would show. 0.5 and 2.25 are exact in binary,
    // so converting them to double or to text adds no rounding.
    const AnalyticsParams sent{{"text", "a"},         {"i32", int32_t(-7)}, {"i64", int64_t(1) << 40},
                               {"f32", 0.5f},         {"f64", 2.25},        {"flag", true}};
    tm.TrackEvent("typed", sent);

    EXPECT_EQ(events().Last("social", "typed")->params, sent) << "social-network service: unchanged";
    // The 32-bit -7 is widened and the float becomes a double. The flag has no matching type at
    // this service and arrives as the text "true".
    const AnalyticsParams app{{"text", "a"},     {"i32", int64_t(-7)}, {"i64", int64_t(1) << 40},
                              {"f32", 0.5},      {"f64", 2.25},        {"flag", "true"}};
    EXPECT_EQ(events().Last("app", "typed")->params, app) << "general analytics: 64-bit integers, doubles, else text";
    const AnalyticsParams text{{"text", "a"},  {"i32", "-7"},  {"i64", "1099511627776"},
                               {"f32", "0.5"}, {"f64", "2.25"}, {"flag", "true"}};
    EXPECT_EQ(events().Last("attribution", "typed")->params, text) << "attribution: text only";
}

TEST_F(TrackingTest, AttributionIdRidesOnGeneralEventsOnly) {
    platform->attributionId = "attr-9";
    TrackingManager& tm = Start();
    tm.SetLimitedEventList({{"level_win", true}});
    tm.TrackEvent("level_win", AnalyticsParams{{"level", int32_t(4)}});
    tm.TrackEvent("plain");
    tm.TrackLimitedEvent("af_plain");

    // The level is an int64_t here although it was sent as int32_t, because the app adapter widens
    // integers. The id is added next to the caller's own parameter.
    const AnalyticsParams general{{"level", int64_t(4)}, {"appsflyer_id", "attr-9"}};
    EXPECT_EQ(events().Last("app", "level_win")->params, general);
    EXPECT_EQ(events().Last("social", "plain")->params, (AnalyticsParams{{"appsflyer_id", "attr-9"}}))
        << "the parameterless form still carries it";
    EXPECT_EQ(events().Last("attribution", "level_win")->params, (AnalyticsParams{{"level", "4"}}))
        << "the limited copy keeps the caller's parameters";
    // An event sent straight to the limited channel gets no id either, so its parameters stay
    // empty.
    EXPECT_TRUE(events().Last("attribution", "af_plain")->params.Empty());
}

TEST_F(TrackingTest, LimitedListCopiesNamedEventsFirstAndIsReplacedWhole) {
    TrackingManager& tm = Start();
    // An entry set to false counts as not listed: b gets no limited copy.
    tm.SetLimitedEventList({{"a", true}, {"b", false}});
    events().Clear();
    tm.TrackEvent("a");
    tm.TrackEvent("b");
    tm.TrackEvent("c");
    // The limited copy of a is logged ahead of its general event, and this order is part of the
    // check.
    EXPECT_EQ(Channels(), (Names{"limited:a", "general:a", "general:b", "general:c"}));

    // The new list does not mention a, and a loses its limited copy. Lists are replaced, not
    // merged.
    tm.SetLimitedEventList({{"c", true}});
    events().Clear();
    tm.TrackEvent("a");
    tm.TrackEvent("c");
    EXPECT_EQ(Channels(), (Names{"general:a", "limited:c", "general:c"}));
}

TEST_F(TrackingTest, RewardedVideoViewMilestones) {
    TrackingManager& tm = Start();
    // Runs one view past the last milestone, to show that reporting stops there and does not go on
    // at 45, 50 and so on.
    for (int view = 1; view <= 41; ++view) {
        events().Clear();
        tm.TrackAdsShow(TrackingManager::AdsType::RewardedVideo);
        // The view count is kept in the preference store under this key, and it rises on every
        // view, milestone or not.
        EXPECT_EQ(store.GetInt("RewardAdView", -1), view);
        Names expected{"general:ADS_REWARD_SHOW", "limited:af_ad_view"};
        const std::string n = std::to_string(view);
        // The two series end at different views. View 35 logs both, six entries in all; view 40
        // logs the reward series alone, four entries; view 41 is back to the two basic ones. The
        // names differ too: ad_view_ on the general channel, ad_views_ on the limited one.
        if (view % 5 == 0 && view <= 35) {
            expected.push_back("general:ad_view_" + n);
            expected.push_back("limited:ad_views_" + n);
        }
        if (view % 5 == 0 && view <= 40) {
            expected.push_back("general:ad_views_reward_" + n);
            expected.push_back("limited:ad_views_reward_" + n);
        }
        EXPECT_EQ(Channels(), expected) << "view " << view;
        // Social and app must see the same names in the same order, which Channels cannot show
        // because it leaves social out.
        EXPECT_EQ(Social(), App()) << "view " << view;
        EXPECT_EQ(events().Last("attribution", "af_ad_view")->params, (AnalyticsParams{{"af_adrev_ad_type", "RewardedVideo"}}));
    }
}

TEST_F(TrackingTest, RewardedVideoClickMilestones) {
    TrackingManager& tm = Start();
    // Not a regular step: 1 and 8 stand among the multiples of five, so the list is written out.
    const std::vector<int> milestones{1, 5, 8, 10, 15, 20, 25, 30};
    for (int click = 1; click <= 31; ++click) {
        events().Clear();
        tm.TrackAdsClick(TrackingManager::AdsType::RewardedVideo);
        EXPECT_EQ(store.GetInt("AdClicks", -1), click);
        Names expected;
        // A click milestone comes before the basic event, while a view milestone follows it. It
        // also has no limited copy: click 5 logs ad_clicks_5, ADS_REWARD_CLICK and af_ad_click, in
        // that order.
        if (std::find(milestones.begin(), milestones.end(), click) != milestones.end()) {
            expected.push_back("general:ad_clicks_" + std::to_string(click));
        }
        expected.push_back("general:ADS_REWARD_CLICK");
        expected.push_back("limited:af_ad_click");
        EXPECT_EQ(Channels(), expected) << "click " << click;
    }
}

TEST_F(TrackingTest, RewardedVideoCompletionCarriesTheReason) {
    TrackingManager& tm = Start();
    events().Clear();
    tm.TrackAdsComplete(TrackingManager::AdsType::RewardedVideo, "MoreTime");
    EXPECT_EQ(Channels(), (Names{"general:ADS_REWARD_COMPLETE", "limited:ad_complete"}));
    // The reason travels as location on the general event. The attribution event carries just the
    // ad type.
    EXPECT_EQ(events().Last("app", "ADS_REWARD_COMPLETE")->params, (AnalyticsParams{{"location", "MoreTime"}}));
    EXPECT_EQ(events().Last("attribution", "ad_complete")->params, (AnalyticsParams{{"ad_type", "RewardedVideo"}}));
}

TEST_F(TrackingTest, GeneralAnalyticsDropsEventsUntilThePlatformIsReady) {
    // Set before Start, so the app adapter finds the platform not ready and stays uninitialised.
    platform->ready = false;
    platform->udid = std::nullopt;
    TrackingManager& tm = Start();
    EXPECT_FALSE(tm.App().InitSuccess());
    tm.TrackEvent("early");
    EXPECT_EQ(Social(), (Names{"early"})) << "the social-network service sends at once";
    EXPECT_TRUE(App().empty());
    // A dropped event is counted, not queued, which is why it does not turn up after the late
    // start below.
    EXPECT_EQ(tm.App().DroppedCount(), 1);

    // The fake platform still answers not ready at this point, so it is the notice itself that
    // starts the adapter.
    tm.OnPlatformServicesReady();
    EXPECT_TRUE(tm.App().InitSuccess());
    EXPECT_FALSE(tm.App().UserId().has_value()) << "no identifier, no user id";
    EXPECT_EQ(events().CountKind("app", AnalyticsEntryKind::Login), 1);
    tm.TrackEvent("late");
    EXPECT_EQ(App(), (Names{"late"})) << "the dropped event stays lost";
    tm.OnPlatformServicesReady();
    EXPECT_EQ(events().CountKind("app", AnalyticsEntryKind::Login), 1) << "a second notice starts nothing";
}

TEST_F(TrackingTest, ResumeReportsAnActivationPauseDoesNot) {
    TrackingManager& tm = Start();
    // Start reports one activation of its own, so the checks below are relative to this count.
    const int atStart = events().CountKind("social", AnalyticsEntryKind::AppActivation);
    tm.ApplicationOnPause(true);
    EXPECT_EQ(events().CountKind("social", AnalyticsEntryKind::AppActivation), atStart);
    tm.ApplicationOnPause(false);
    EXPECT_EQ(events().CountKind("social", AnalyticsEntryKind::AppActivation), atStart + 1);
    // The activations from the start, the new one and the app login: 1 + 1 + 1 = 3 entries.
    EXPECT_EQ(events().Entries().size(), size_t(atStart + 1 + 1)) << "only the activation was added (plus the login)";
}

TEST_F(TrackingTest, SocialReportsGoStraightToTheSocialService) {
    Start();
    events().Clear();
    // These are static functions, called without the manager. The total of three entries below
    // shows that neither the app nor the attribution service gets a copy.
    SocialAnalytics::LogSpendCreditsEvent("continue", 100);
    SocialAnalytics::LogCompleteTutorialEvent(true);
    SocialAnalytics::LogCompleteTutorialEvent(false);
    ASSERT_EQ(events().Entries().size(), 3u);
    const AnalyticsLogEntry* spent = events().Last("social", "fb_mobile_spent_credits");
    ASSERT_NE(spent, nullptr);
    // The amount is stored as the entry's own value, not among its parameters, where just the
    // reason is found.
    EXPECT_EQ(spent->value, 100.0);
    EXPECT_EQ(spent->params, (AnalyticsParams{{"reason", "continue"}}));
    // The success flag is sent as the number 1 or 0, not as a bool.
    EXPECT_EQ(events().Entries()[1].params, (AnalyticsParams{{"fb_success", int32_t(1)}}));
    EXPECT_EQ(events().Entries()[2].params, (AnalyticsParams{{"fb_success", int32_t(0)}}));
}

TEST_F(TrackingTest, LifetimeValueReportsOnlyWhatIsNewAndStopsAfterDaySeven) {
    TrackingManager& tm = Start();
    // Marks day one as already reported, so the d1ltv of 0.12 in the record must produce neither
    // an event nor a purchase.
    store.SetInt("ltv_d1", 1);
    LogCapture log(scene.GetLog());
    events().Clear();
    tm.CheckAndLogLTV("38400000-8cf0-11bd-b23e-10b96e40000d");
    // The advertising id becomes the last segment of the path, below ltv.
    ASSERT_EQ(platform->readPaths, (Names{"ltv/38400000-8cf0-11bd-b23e-10b96e40000d"}));
    // The record mixes kinds: day one is a number and day seven is text, which is parsed to 1.75
    // for the general event. Day three is missing.
    platform->Complete({.completed = true, .value = Json{{"d1ltv", 0.12}, {"d7ltv", "1.75"}}});

    EXPECT_EQ(Channels(), (Names{"general:ltv_d7", "limited:af_purchase"}));
    EXPECT_TRUE(Social().empty()) << "reported to the general analytics service directly";
    EXPECT_EQ(events().Last("app", "ltv_d7")->params, (AnalyticsParams{{"ltv", 1.75}}));
    // One purchase goes to the attribution service, with the revenue and quantity as text like its
    // other parameters.
    EXPECT_EQ(events().Last("attribution", "af_purchase")->params,
              (AnalyticsParams{{"af_currency", "USD"}, {"af_revenue", "1.75"}, {"af_quantity", "1"}}));
    EXPECT_EQ(store.GetInt("ltv_d7", 0), 1);
    EXPECT_EQ(store.GetInt("ltv_d3", -1), -1) << "no d3ltv in the record: flag untouched";
    EXPECT_TRUE(log.Contains("________Track LTV ltv_d7 1.75"));

    // The day-seven flag alone ends the lookups. Day three was never reported, and it is not asked
    // for again.
    tm.CheckAndLogLTV("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(platform->readPaths.size(), 1u) << "day seven reported: no further lookups";
}

TEST_F(TrackingTest, LifetimeValueReadsThatCannotBeReportedLeaveTheFlagsForNextRun) {
    struct Case {
        const char* what;
        DatabaseRead read;
        bool appReady;
        std::vector<const char*> reported;
    };
    // Values that are not usable numbers are refused one by one, so in the mixed record the bad
    // day three does not hold back the other two. The text nan needs a check of its own, because
    // common number parsers accept it. The last case has a good value but no service ready to take
    // it.
    const Case cases[] = {
        {"failed read", {.completed = false, .error = "timeout"}, true, {}},
        {"nothing stored", {.completed = true, .value = nullptr}, true, {}},
        {"not numbers", {.completed = true, .value = Json{{"d1ltv", "abc"}, {"d3ltv", true}, {"d7ltv", "nan"}}}, true, {}},
        {"mixed", {.completed = true, .value = Json{{"d1ltv", "0.5"}, {"d3ltv", "x"}, {"d7ltv", 2}}}, true, {"ltv_d1", "ltv_d7"}},
        {"general analytics still starting", {.completed = true, .value = Json{{"d1ltv", 0.5}}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store per case, or a flag set by one case would keep the next from reporting.
        MemoryPreferenceStore fresh;
        Scene s{SceneDef{.store = &fresh}};
        auto p = std::make_shared<FakePlatform>();
        p->ready = c.appReady;
        TrackingManager& tm = s.CreateObject("TrackingManager")
                                  .AddComponent<TrackingManager>(TrackingManagerDef{.platform = p, .databaseUrl = kDatabase});
        tm.CheckAndLogLTV("gaid-1");
        p->Complete(c.read);
        for (const char* flag : {"ltv_d1", "ltv_d3", "ltv_d7"}) {
            const bool reported = std::find_if(c.reported.begin(), c.reported.end(), [&](const char* r) {
                                      return std::string(r) == flag;
                                  }) != c.reported.end();
            // The flag and the event must agree. A flag without its event would lose the report
            // for good, and an event without its flag would be sent again on the next run.
            EXPECT_EQ(fresh.GetInt(flag, 0), reported ? 1 : 0) << flag;
            EXPECT_EQ(s.PlainSingleton<AnalyticsEventLog>().Count("app", flag), reported ? 1 : 0) << flag;
        }
    }
}

TEST_F(TrackingTest, AdvertisingIdsThatWouldReadAnotherRecordAreRefused) {
    TrackingManager& tm = Start();
    // The id is used as a path segment: a/b would add a level to the path, and in a URL a # begins
    // the fragment, which would cut the id short.
    for (const char* id : {"", "00000000-0000-0000-0000-000000000000", "a/b", "..", "id#1", "x[0]"}) {
        tm.CheckAndLogLTV(id);
    }
    EXPECT_TRUE(platform->readPaths.empty());
    // An ordinary id still gets through on the same manager, so the refusals above depend on the
    // ids and not on a lookup that was blocked altogether.
    tm.CheckAndLogLTV("6f1a-22");
    EXPECT_EQ(platform->readPaths, (Names{"ltv/6f1a-22"}));
}

TEST_F(TrackingTest, ReadFinishingAfterTheManagerIsGoneDoesNothing) {
    TrackingManager& tm = Start();
    tm.CheckAndLogLTV("gaid-1");
    scene.Destroy(tm.gameObject());
    // Destroy takes effect when the scene flushes, so the manager is gone from here on and tm must
    // not be used again. The fixture keeps the platform alive, and with it the callback that is
    // still waiting.
    scene.FlushDestroyed();
    events().Clear();
    platform->Complete({.completed = true, .value = Json{{"d1ltv", 0.5}}});
    // The event log belongs to the scene and outlives the manager, so a late report would still be
    // visible here.
    EXPECT_TRUE(events().Entries().empty());
    EXPECT_EQ(store.GetInt("ltv_d1", 0), 0);
}

TEST(TrackingLocalPlatform, WithoutADatabaseAddressNothingIsLookedUpAndEventsStillTrack) {
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    LogCapture log(scene.GetLog());
    // No component was added, so the scene supplies a manager with default settings. The log
    // capture has to exist before this line, because the missing identifier is reported while the
    // manager starts.
    TrackingManager& tm = TrackingManager::I();
    EXPECT_FALSE(tm.AttributionID().has_value());
    EXPECT_TRUE(log.Contains("Attribution identifier unavailable"));
    tm.CheckAndLogLTV("gaid-1");
    EXPECT_TRUE(log.Contains("No realtime database configured"));
    EXPECT_EQ(store.GetInt("ltv_d1", 0), 0);

    tm.TrackEvent("level_start");
    const Json dump = scene.PlainSingleton<AnalyticsEventLog>().ToJson();
    ASSERT_TRUE(dump.is_array());
    // The app service logs after the social one, so the last entry is the app copy of the event.
    const Json& last = dump.back();
    EXPECT_EQ(last["service"], "app");
    EXPECT_EQ(last["channel"], "general");
    EXPECT_EQ(last["kind"], "event");
    EXPECT_EQ(last["name"], "level_start");
}

TEST(TrackingDeathTest, ADeveloperKeyOfTheWrongShapeIsAProgrammingError) {
    // The constructor ends the process, so it runs in a child process, and the second argument is
    // matched against what the child writes to standard error.
    EXPECT_DEATH(TrackingManager(TrackingManagerDef{.attributionKey = "short"}), "22-character");
    // This key does have 22 characters, so the length alone is not enough: the dashes are what
    // gets it refused.
    EXPECT_DEATH(TrackingManager(TrackingManagerDef{.attributionKey = "has-dashes-in-it-22chr"}), "22-character");
}
