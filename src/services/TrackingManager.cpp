/*
 * Starts the analytics adapters once and routes events to them. EnsureStarted connects the file
 * log, the collector and the opt-out check to the scene's AnalyticsEventLog and then builds the
 * adapters; entry points that need an adapter call it first. General events run through
 * analytics_, limited ones through limitedAnalytics_, and the milestone helpers compare a count
 * with a fixed table before sending. The lifetime-value path runs from CheckAndLogLTV through a
 * database read with a callback to OnLtvRead, where profile flags keep a value from being reported
 * twice. Update and ApplicationOnPause drive the collector.
 */
#include "services/TrackingManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "profile/GameData.h"
#include "services/AnalyticsCollector.h"
#include "services/AnalyticsEventLog.h"
#include "services/AnalyticsFileLog.h"
#include "services/AnalyticsPlatform.h"
#include "services/AppAnalytics.h"
#include "services/AttributionAnalytics.h"
#include "services/LocalAnalyticsPlatform.h"
#include "services/SocialAnalytics.h"

namespace pl {

namespace {

// View 40 is in the reward table but not in this one, so it sends ad_views_reward_40 and no
// ad_view_40 or ad_views_40.
constexpr int kAdViewMilestones[] = {5, 10, 15, 20, 25, 30, 35};
constexpr int kAdViewRewardMilestones[] = {5, 10, 15, 20, 25, 30, 35, 40};
constexpr int kAdClickMilestones[] = {1, 5, 8, 10, 15, 20, 25, 30};
constexpr int kLevelChestMilestones[] = {2, 4, 6, 8, 10};
constexpr int kStarChestMilestones[] = {4, 5, 8, 10, 12, 15, 16, 20};

bool Contains(std::span<const int> list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

bool IsDeveloperKey(const std::string& key) {
    return key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Database paths cannot hold these, and an id made of zeros and dashes is the one every
// device with ad tracking switched off reports.
bool IsUsableAdvertisingId(const std::string& id) {
    if (id.empty()) return false;
    if (id.find_first_of("/.#$[]") != std::string::npos) return false;
    // An id such as 0000-0000 has no character outside the set, so the search gives npos and the
    // id is refused.
    return id.find_first_not_of("0-") != std::string::npos;
}

// A database value "taken as text": strings as they are, numbers in their JSON form.
std::optional<double> ParseDecimal(const Json& value) {
    // The string "1.5" and the number 1.5 both become the text 1.5; true and null become words
    // that fail to parse.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text.empty()) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so 12abc leaves ptr before end and is
    // refused. It also accepts inf and nan, which isfinite rejects.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

const char* TrackingManager::AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::RewardedVideo: return "RewardedVideo";
    }
    return "?";
}

TrackingManager::TrackingManager() : TrackingManager(TrackingManagerDef{}) {}

TrackingManager::TrackingManager(TrackingManagerDef def) : def_(std::move(def)) {
    // Checks def_, since def has been moved from by now.
    PL_ASSERT(IsDeveloperKey(def_.attributionKey) &&
              "TrackingManagerDef::attributionKey must be the 22-character alphanumeric developer key.");
    // From here on platform is not null, which EnsureStarted and CheckAndLogLTV rely on when they
    // dereference it.
    if (!def_.platform) def_.platform = std::make_shared<LocalAnalyticsPlatform>(LocalAnalyticsPlatformDef{.http = def_.http});
}

bool TrackingManager::IsDeveloperKeyText(const std::string& key) { return IsDeveloperKey(key); }

TrackingManager::~TrackingManager() = default;

void TrackingManager::Awake() { EnsureStarted(); }

void TrackingManager::Update() {
    AnalyticsEventLog& events = scene().PlainSingleton<AnalyticsEventLog>();
    if (AnalyticsCollector* collector = events.Collector(); collector && !events.OptedOut()) {
        collector->Update(scene().Time().UnscaledTimeExact());
    }
}

void TrackingManager::EnsureStarted() {
    if (started_) return;
    // Set before the work, so that a call back into EnsureStarted during start-up, for example
    // from a readiness callback that runs at once, returns here instead of building the adapters
    // twice.
    started_ = true;
    Scene& s = scene();
    AnalyticsEventLog& events = s.PlainSingleton<AnalyticsEventLog>();
    Log& log = s.GetLog();
    AnalyticsPlatform& platform = *def_.platform;
    attributionId_.reset();

    // The sinks come first, so that the adapters' own start-up reports are recorded too.
    if (!def_.dataDir.empty()) {
        events.SetFileLog(std::make_unique<AnalyticsFileLog>(AnalyticsFileLogDef{
            .path = (std::filesystem::path(def_.dataDir) / AnalyticsFileLog::kFileName).string(), .log = &log}));
    }
    if (!def_.collectorUrl.empty() && def_.http) {
        events.SetCollector(std::make_unique<AnalyticsCollector>(AnalyticsCollectorDef{
            .url = def_.collectorUrl,
            .http = def_.http,
            .outboxPath = def_.dataDir.empty()
                              ? std::string()
                              : (std::filesystem::path(def_.dataDir) / AnalyticsCollector::kOutboxFileName).string(),
            .log = &log}));
    }
    // Has to be in place before the adapters start, because the social one reports an activation
    // from its Init. The build's setting is copied, while the profile's answer is read when the
    // function is called, so a later refusal counts without a restart.
    events.SetOptedOut([optOut = def_.optOut] { return optOut || GameData::TrackingRefused(); });

    attribution_ = std::make_unique<AttributionAnalytics>(events, log);
    limitedAnalytics_.push_back(attribution_.get());
    attribution_->Init({def_.attributionKey, def_.attributionAppId});
    if (attribution_->InitSuccess()) {
        // Asked for only after a successful start; otherwise the optional stays empty and general
        // events go out without the identifier.
        attributionId_ = platform.AttributionId();
        if (!attributionId_) log.Info("Attribution identifier unavailable.");
    }

    social_ = std::make_unique<SocialAnalytics>(events, log);
    analytics_.push_back(social_.get());
    social_->Init({});

    app_ = std::make_unique<AppAnalytics>(events, log, platform);
    analytics_.push_back(app_.get());
    app_->Init({});
    if (!app_->InitSuccess()) {
        // The callback may come after the manager is destroyed, so it holds a Ref and tests it
        // rather than capturing this.
        Ref<TrackingManager> self(this);
        platform.WhenServicesReady([self] {
            if (self) self->OnPlatformServicesReady();
        });
    }
}

AppAnalytics& TrackingManager::App() {
    // Starting here lets callers use the reference before Awake has run.
    EnsureStarted();
    return *app_;
}
SocialAnalytics& TrackingManager::Social() {
    EnsureStarted();
    return *social_;
}
AttributionAnalytics& TrackingManager::Attribution() {
    EnsureStarted();
    return *attribution_;
}

// ---- events ------------------------------------------------------------------------

void TrackingManager::TrackEvent(const std::string& eventName) { TrackEvent(eventName, AnalyticsParams{}); }

void TrackingManager::TrackEvent(const std::string& eventName, AnalyticsParams parameters) {
    EnsureStarted();
    // The limited copy goes first and without the attribution id: the attribution service
    // knows its own device.
    if (IsLimited(eventName)) TrackLimitedEvent(eventName, parameters);
    // parameters is this call's own copy, so the added identifier does not reach the caller's
    // object.
    if (attributionId_) parameters.Set("appsflyer_id", *attributionId_);
    for (IAnalytic* a : analytics_) a->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key, const std::string& value) {
    TrackEvent(eventName, AnalyticsParams{{key, value}});
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    EnsureStarted();
    for (IAnalytic* a : limitedAnalytics_) a->TrackEvent(eventName);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    EnsureStarted();
    for (IAnalytic* a : limitedAnalytics_) a->TrackEvent(eventName, parameters);
}

void TrackingManager::SetLimitedEventList(std::map<std::string, bool> input) { limitedEventList_ = std::move(input); }

bool TrackingManager::IsLimited(const std::string& eventName) const {
    auto it = limitedEventList_.find(eventName);
    return it != limitedEventList_.end() && it->second;
}

bool TrackingManager::TrackMilestone(std::string_view prefix, int count, std::span<const int> counts,
                                     bool alsoLimited) {
    // With the level chest table, count 4 sends ua_claim_level_chest_4 and gives true, while count
    // 5 sends nothing and gives false.
    if (!Contains(counts, count)) return false;
    const std::string name = std::string(prefix) + std::to_string(count);
    TrackEvent(name);
    if (alsoLimited) TrackLimitedEvent(name);
    return true;
}

// ---- rewarded videos ---------------------------------------------------------------

void TrackingManager::TrackChestClaim(bool starChest, int claims) {
    if (starChest) {
        TrackMilestone("ua_claim_star_chest_", claims, kStarChestMilestones, true);
    } else {
        TrackMilestone("ua_claim_level_chest_", claims, kLevelChestMilestones, true);
    }
}

void TrackingManager::TrackAdsShow(AdsType adsType) {
    const std::string type = AdsTypeName(adsType);
    TrackEvent("ADS_REWARD_SHOW");
    // If the counter comes back as 5, the general channel gets ADS_REWARD_SHOW, ad_view_5 and
    // ad_views_reward_5, and the limited one af_ad_view, ad_views_5 and ad_views_reward_5. A count
    // of 6 leaves just ADS_REWARD_SHOW and af_ad_view. Names in the limited list add their own
    // limited copies.
    const int views = GameData::IncrementCounter(rewardAdView);
    TrackLimitedEvent("af_ad_view", {{"af_adrev_ad_type", type}});
    if (Contains(kAdViewMilestones, views)) {
        TrackEvent("ad_view_" + std::to_string(views));
        TrackLimitedEvent("ad_views_" + std::to_string(views));
    }
    TrackMilestone("ad_views_reward_", views, kAdViewRewardMilestones, true);
}

void TrackingManager::TrackAdsComplete(AdsType adsType, const std::string& reason) {
    TrackEvent("ADS_REWARD_COMPLETE", AnalyticsParams{{"location", reason}});
    TrackLimitedEvent("ad_complete", {{"ad_type", std::string(AdsTypeName(adsType))}});
}

void TrackingManager::TrackAdsClick(AdsType adsType) {
    const int clicks = GameData::IncrementCounter(adClicks);
    TrackMilestone("ad_clicks_", clicks, kAdClickMilestones, false);
    TrackEvent("ADS_REWARD_CLICK");
    TrackLimitedEvent("af_ad_click", {{"af_adrev_ad_type", std::string(AdsTypeName(adsType))}});
}

// ---- lifetime value ----------------------------------------------------------------

void TrackingManager::CheckAndLogLTV(const std::string& GAID) {
    EnsureStarted();
    // ltv_d7 comes last of the three values, so its flag ends the lookups for good.
    if (GameData::GetFlag("ltv_d7")) return;
    if (def_.databaseUrl.empty()) {
        scene().GetLog().Info("No realtime database configured; lifetime value not looked up.");
        return;
    }
    if (!IsUsableAdvertisingId(GAID)) {
        scene().GetLog().Info("No usable advertising identifier; lifetime value not looked up.");
        return;
    }
    // The read may finish after this manager is gone (scene closed); the handle says so.
    Ref<TrackingManager> self(this);
    def_.platform->ReadDatabase(def_.databaseUrl, "ltv/" + GAID, [self](const DatabaseRead& read) {
        if (TrackingManager* m = self.Get()) m->OnLtvRead(read);
    });
}

void TrackingManager::OnLtvRead(const DatabaseRead& read) {
    Log& log = scene().GetLog();
    if (!read.completed) {
        log.Info("Lifetime value read failed: " + read.error);
        return;
    }
    // Reporting sets one-time flags; with the general service still starting the events
    // would be dropped and the flags spent. Leave them for the next run instead.
    if (!app_->InitSuccess()) {
        log.Info("General analytics not ready; lifetime value left for the next run.");
        return;
    }
    // A missing record is not an object: nothing is flagged, and a later run can read again.
    if (!read.value.is_object()) return;
    // Each pair holds the child's key in the database and the name that serves as both event name
    // and profile flag.
    static constexpr std::pair<const char*, const char*> kChildren[] = {
        {"d1ltv", "ltv_d1"}, {"d3ltv", "ltv_d3"}, {"d7ltv", "ltv_d7"}};
    for (const auto& [child, flag] : kChildren) {
        auto it = read.value.find(child);
        if (it == read.value.end() || GameData::GetFlag(flag)) continue;
        const auto v = ParseDecimal(*it);
        // A bad value is skipped without setting its flag, and the loop goes on. With d1ltv "0.12"
        // and d3ltv "x", ltv_d1 is sent with 0.12 and d3ltv gives a warning.
        if (!v) {
            log.Warning(std::string("Lifetime value ") + child + " is not a number: " + it->dump());
            continue;
        }
        log.Info(std::string("________Track LTV ") + flag + " " + AnalyticsParams::ToText(*v));
        TrackingLTV(flag, *v);
        // Set after the report, so a run that ends in between repeats the value rather than losing
        // it.
        GameData::SetFlag(flag, true);
    }
}

void TrackingManager::TrackingLTV(const std::string& name, double value) {
    EnsureStarted();
    // Goes to the general analytics adapter directly, not through TrackEvent, so the social
    // network and the limited list play no part.
    app_->TrackEvent(name, AnalyticsParams{{"ltv", value}});
    if (name == "ltv_d7") {
        attribution_->TrackEvent("af_purchase", AnalyticsParams{{"af_currency", std::string("USD")},
                                                                {"af_revenue", AnalyticsParams::ToText(value)},
                                                                {"af_quantity", std::string("1")}});
    }
}

// ---- platform ----------------------------------------------------------------------

void TrackingManager::ApplicationOnPause(bool paused) {
    EnsureStarted();
    // The adapters are told before the flush, so what they record on a pause can still go with
    // this batch.
    for (IAnalytic* a : analytics_) a->ApplicationOnPause(paused);
    AnalyticsEventLog& events = scene().PlainSingleton<AnalyticsEventLog>();
    if (AnalyticsCollector* collector = events.Collector(); collector && paused && !events.OptedOut()) {
        collector->Flush();
    }
}

void TrackingManager::OnPlatformServicesReady() {
    EnsureStarted();
    app_->OnPlatformServicesReady();
}

}  // namespace pl
