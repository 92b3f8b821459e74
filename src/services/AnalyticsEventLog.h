#pragma once
// Where analytics deliveries land in this build. The outside analytics services cannot be
// reached from here, so each adapter delivers to this scene-scoped log instead, after the
// same conversions it would apply for its service; the driver and the tests read it.
//
// One entry per delivery: a general event reaches two services, so it appears twice (once
// for "social", once for "app"); a limited event appears once, for "attribution".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Singleton.h"
#include "services/AnalyticsParams.h"

namespace pl {

enum class AnalyticsEntryKind {
    Event,
    AppActivation,  // the social-network service's app activation report
    Login,          // the general analytics service's predefined login event
};

struct AnalyticsLogEntry {
    std::string service;  // "social", "app" or "attribution"
    std::string channel;  // "general" (social, app) or "limited" (attribution)
    AnalyticsEntryKind kind = AnalyticsEntryKind::Event;
    std::string name;
    AnalyticsParams params;
    std::optional<double> value;  // the social-network service's numeric value, when sent
};

class AnalyticsEventLog : public Singleton<AnalyticsEventLog> {
public:
    static constexpr const char* kSocial = "social";
    static constexpr const char* kApp = "app";
    static constexpr const char* kAttribution = "attribution";
    static constexpr const char* kGeneral = "general";
    static constexpr const char* kLimited = "limited";

    void Add(AnalyticsLogEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<AnalyticsLogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    // Names of the events (not activations or logins) delivered to one service, in order.
    std::vector<std::string> Names(std::string_view service) const;
    // The newest event of that name delivered to the service; null if none.
    const AnalyticsLogEntry* Last(std::string_view service, std::string_view name) const;
    int Count(std::string_view service, std::string_view name) const;
    int CountKind(std::string_view service, AnalyticsEntryKind kind) const;

    // [{"service", "channel", "kind", "name", "params", "value"?}, ...] in delivery order.
    Json ToJson() const;

private:
    std::vector<AnalyticsLogEntry> entries_;
};

}  // namespace pl
