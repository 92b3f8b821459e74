#pragma once
// The one front for analytics. Every feature reports through it; it fans each event out
// to the analytics services and owns the rewarded-video milestones and the one-time
// lifetime-value report.
//
// Channels:
//   general  TrackEvent: the social-network and the general analytics services, in that
//            order. Carries "appsflyer_id" once the attribution identifier is known.
//   limited  TrackLimitedEvent: the attribution service only. A general event whose name
//            is in the limited list goes here first, with the caller's parameters.
//
// Start-up runs in Awake (or on first use, if the object was created inactive): the
// attribution adapter first, then the social-network one, then the general analytics one,
// whose start may wait for the platform services (OnPlatformServicesReady).
//
// What needs an outside service (identifiers, the realtime database, readiness) goes
// through the AnalyticsPlatform seam; without one the local platform answers
// "unavailable" and the rest works on the local event log (AnalyticsEventLog).
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Singleton.h"
#include "services/AnalyticsParams.h"

namespace pl {

class AnalyticsPlatform;
class HttpClient;
class AppAnalytics;
class AttributionAnalytics;
class IAnalytic;
class SocialAnalytics;
struct DatabaseRead;

struct TrackingManagerDef {
    // Null: the local platform over `http` (the install's account id, no attribution).
    std::shared_ptr<AnalyticsPlatform> platform;
    // Settings of the build. The developer key is 22 letters and digits. Both are secrets
    // of the build: they go to the attribution service's start and nowhere else, never
    // into a log line or a record.
    std::string attributionKey = "PebbleLoftLocalBuild00";
    std::string attributionAppId = "id0000000000";
    // The realtime database of the lifetime values; empty: no lookup at all.
    std::string databaseUrl;
    // Where the event log and the collector's outbox live; empty: memory only.
    std::string dataDir;
    // The collector the records are posted to; empty: none.
    std::string collectorUrl;
    // Borrowed; the transport of the collector and the database. Null: neither.
    HttpClient* http = nullptr;
    // The player's standing choice not to be tracked (a setting); the answer to the
    // tracking pre-prompt is read from the profile at every event besides.
    bool optOut = false;
};

class TrackingManager : public SingletonMono<TrackingManager> {
public:
    enum class AdsType { RewardedVideo };
    static const char* AdsTypeName(AdsType type);

    // Profile counters of the rewarded-video milestones.
    static constexpr const char* rewardAdView = "RewardAdView";
    static constexpr const char* adClicks = "AdClicks";

    TrackingManager();
    explicit TrackingManager(TrackingManagerDef def);
    ~TrackingManager() override;

    // ---- events ------------------------------------------------------------------
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, AnalyticsParams parameters);
    void TrackEvent(const std::string& eventName, const std::string& key, const std::string& value);
    void TrackLimitedEvent(const std::string& eventName);
    void TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters);
    // Replaces the whole list. A name mapped to false is not limited.
    void SetLimitedEventList(std::map<std::string, bool> input);

    // Sends `prefix` followed by `count` as a general event (and as a limited one when
    // asked) if `count` is one of `counts`; true when sent. For the profile counters whose
    // events are reported only at fixed counts.
    bool TrackMilestone(std::string_view prefix, int count, std::span<const int> counts, bool alsoLimited);

    // The `claims`-th claim of a chest: claims 2, 4, 6, 8 and 10 of the level chest
    // ("ua_claim_level_chest_N"), 4, 5, 8, 10, 12, 15, 16 and 20 of the star chest
    // ("ua_claim_star_chest_N") are reported, on the limited channel too.
    void TrackChestClaim(bool starChest, int claims);

    // ---- rewarded videos ---------------------------------------------------------
    void TrackAdsShow(AdsType adsType);
    // Sent whenever a shown video closes, rewarded or not; `reason` is the request's.
    void TrackAdsComplete(AdsType adsType, const std::string& reason);
    void TrackAdsClick(AdsType adsType);

    // ---- lifetime value ----------------------------------------------------------
    // Once per run, when the advertising identifier is known. Reads "ltv/<GAID>" and
    // reports each of "d1ltv", "d3ltv", "d7ltv" not yet reported. An empty or all-zero
    // identifier (tracking switched off: shared by every such device) or one that is not
    // a single path segment is refused, since it would read someone else's record.
    void CheckAndLogLTV(const std::string& GAID);
    void TrackingLTV(const std::string& name, double value);

    // ---- platform ----------------------------------------------------------------
    // Sends the collector's batch too when paused: the app may not come back.
    void ApplicationOnPause(bool paused);
    void OnPlatformServicesReady();

    const std::optional<std::string>& AttributionID() const { return attributionId_; }
    bool IsLimited(const std::string& eventName) const;
    AppAnalytics& App();
    SocialAnalytics& Social();
    AttributionAnalytics& Attribution();
    const TrackingManagerDef& Def() const { return def_; }
    // Whether a text can be the attribution developer key (22 letters and digits).
    static bool IsDeveloperKeyText(const std::string& key);

protected:
    void Awake() override;
    // Lets the collector send its batches when due.
    void Update() override;
    // The app sent to the background or back (the scene's lifecycle): every service is told.
    void OnApplicationPause(bool paused) override { ApplicationOnPause(paused); }

private:
    void EnsureStarted();
    void OnLtvRead(const DatabaseRead& read);

    TrackingManagerDef def_;
    bool started_ = false;
    std::optional<std::string> attributionId_;
    std::map<std::string, bool> limitedEventList_;
    // The adapters are owned here; the two lists only order them.
    std::unique_ptr<AttributionAnalytics> attribution_;
    std::unique_ptr<SocialAnalytics> social_;
    std::unique_ptr<AppAnalytics> app_;
    std::vector<IAnalytic*> analytics_;
    std::vector<IAnalytic*> limitedAnalytics_;
};

}  // namespace pl
