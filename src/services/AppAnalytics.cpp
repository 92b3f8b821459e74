/*
 * Start-up has two halves: Init caches the device identifier, and FinishInit opens the gate once
 * the platform services are ready, at once or through OnPlatformServicesReady. Until then
 * TrackEvent counts and drops; afterwards it converts the parameters and hands the event to the
 * shared log.
 */
#include "services/AppAnalytics.h"

#include "platform/Log.h"
#include "services/AnalyticsPlatform.h"

namespace pl {

AppAnalytics::AppAnalytics(AnalyticsEventLog& events, Log& log, AnalyticsPlatform& platform)
    : events_(events), log_(log), platform_(platform) {}

void AppAnalytics::Init(const std::vector<std::string>&) {
    // A second Init does nothing, so the login entry is not added twice.
    if (initStarted_) return;
    initStarted_ = true;
    if (auto id = platform_.DeviceUniqueId()) {
        mUDID = *id;
    } else {
        log_.Info("Device identifier unavailable; general analytics runs without a user id.");
    }
    if (platform_.PlatformServicesReady()) FinishInit();
}

void AppAnalytics::OnPlatformServicesReady() {
    // A signal that comes before Init is ignored, as Init asks the platform itself; one that comes
    // after FinishInit is ignored too.
    if (initStarted_ && !servicesReady_) FinishInit();
}

// Leaves userId_ unset when no identifier was cached. The login entry goes straight to the log,
// which may withhold it after an opt-out; initSuccess_ becomes true either way.
void AppAnalytics::FinishInit() {
    servicesReady_ = true;
    if (!mUDID.empty()) userId_ = mUDID;
    collectionEnabled_ = true;
    events_.Add(AnalyticsLogEntry{.service = AnalyticsEventLog::kApp,
                                  .channel = AnalyticsEventLog::kGeneral,
                                  .kind = AnalyticsEntryKind::Login,
                                  .name = "login"});
    initSuccess_ = true;
}

void AppAnalytics::TrackEvent(const std::string& eventName) { TrackEvent(eventName, AnalyticsParams{}); }

void AppAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    // The gate is servicesReady_, not initSuccess_, so SetInitSuccess(true) does not let events
    // through.
    if (!servicesReady_) {
        ++dropped_;
        log_.Debug("General analytics not ready; dropped " + eventName);
        return;
    }
    events_.Add(AnalyticsLogEntry{.service = AnalyticsEventLog::kApp,
                                  .channel = AnalyticsEventLog::kGeneral,
                                  .kind = AnalyticsEntryKind::Event,
                                  .name = eventName,
                                  .params = Convert(parameters)});
}

// Each overload returns the variant because std::visit needs one result type. An int32 7 becomes
// an int64 7 and true becomes the text "true"; keys and order carry over.
AnalyticsParams AppAnalytics::Convert(const AnalyticsParams& parameters) {
    struct Visitor {
        AnalyticsValue operator()(const std::string& v) const { return v; }
        AnalyticsValue operator()(int32_t v) const { return int64_t(v); }
        AnalyticsValue operator()(int64_t v) const { return v; }
        AnalyticsValue operator()(float v) const { return double(v); }
        AnalyticsValue operator()(double v) const { return v; }
        AnalyticsValue operator()(bool v) const { return AnalyticsParams::ToText(v); }
    };
    AnalyticsParams out;
    for (const auto& [key, value] : parameters) out.Set(key, std::visit(Visitor{}, value));
    return out;
}

}  // namespace pl
