/*
 * Turns tracked events into log entries on the attribution service's limited channel. Both
 * tracking calls end in the two-argument one, which writes a debug line and then adds an entry
 * whose parameters Convert has turned into text.
 */
#include "services/AttributionAnalytics.h"

#include "platform/Log.h"

namespace pl {

AttributionAnalytics::AttributionAnalytics(AnalyticsEventLog& events, Log& log) : events_(events), log_(log) {}

// Succeeds with any list, even an empty one: the arguments are kept unchecked, and a second call
// replaces them.
void AttributionAnalytics::Init(const std::vector<std::string>& args) {
    initArgs_ = args;
    initSuccess_ = true;
}

void AttributionAnalytics::TrackEvent(const std::string& eventName) { TrackEvent(eventName, AnalyticsParams{}); }

void AttributionAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    log_.Debug("Attribution event " + eventName);
    events_.Add(AnalyticsLogEntry{.service = AnalyticsEventLog::kAttribution,
                                  .channel = AnalyticsEventLog::kLimited,
                                  .kind = AnalyticsEntryKind::Event,
                                  .name = eventName,
                                  .params = Convert(parameters)});
}

AnalyticsParams AttributionAnalytics::Convert(const AnalyticsParams& parameters) {
    AnalyticsParams out;
    for (const auto& [key, value] : parameters) out.Set(key, AnalyticsParams::ToText(value));
    return out;
}

}  // namespace pl
