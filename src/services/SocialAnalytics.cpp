/*
 * Turns social-network analytics calls into records of the shared event log. What is reported here
 * ends as an AnalyticsLogEntry under the social service and the general channel. Instance calls
 * write to the log given to the constructor, while the two static reports look the log up in the
 * current scene, so they need a scene but no adapter object. Init marks the client as started, and
 * until then a resume is not counted as an activation.
 */
#include "services/SocialAnalytics.h"

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pl {

namespace {

void AddSocial(AnalyticsEventLog& events, std::string name, AnalyticsParams params, std::optional<double> value) {
    events.Add(AnalyticsLogEntry{.service = AnalyticsEventLog::kSocial,
                                 .channel = AnalyticsEventLog::kGeneral,
                                 .kind = AnalyticsEntryKind::Event,
                                 .name = std::move(name),
                                 .params = std::move(params),
                                 .value = value});
}

}  // namespace

SocialAnalytics::SocialAnalytics(AnalyticsEventLog& events, Log& log) : events_(events), log_(log) {}

void SocialAnalytics::Init(const std::vector<std::string>&) {
    // A repeated Init skips this block but still reports another activation below.
    if (!clientInitialised_) {
        clientInitialised_ = true;
        log_.Debug("Social analytics client started.");
    }
    ReportActivation();
    initSuccess_ = true;
}

void SocialAnalytics::ReportActivation() {
    events_.Add(AnalyticsLogEntry{.service = AnalyticsEventLog::kSocial,
                                  .channel = AnalyticsEventLog::kGeneral,
                                  .kind = AnalyticsEntryKind::AppActivation});
}

void SocialAnalytics::TrackEvent(const std::string& eventName) { AddSocial(events_, eventName, {}, std::nullopt); }

void SocialAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    AddSocial(events_, eventName, parameters, std::nullopt);
}

void SocialAnalytics::ApplicationOnPause(bool paused) {
    // A resume before Init is dropped; Init reports an activation itself, so the start is not
    // counted twice.
    if (!paused && clientInitialised_) ReportActivation();
}

void SocialAnalytics::LogSpendCreditsEvent(const std::string& reason, double totalValue) {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before reporting analytics.");
    AddSocial(scene->PlainSingleton<AnalyticsEventLog>(), "fb_mobile_spent_credits", {{"reason", reason}}, totalValue);
}

void SocialAnalytics::LogCompleteTutorialEvent(bool success) {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before reporting analytics.");
    // Success travels as the int32 1 or 0, and the entry has no value.
    AddSocial(scene->PlainSingleton<AnalyticsEventLog>(), "fb_mobile_tutorial_completion",
              {{"fb_success", int32_t(success ? 1 : 0)}}, std::nullopt);
}

}  // namespace pl
