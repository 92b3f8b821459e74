#pragma once
// Where analytics deliveries land in this build. The outside analytics services cannot be
// reached from here, so each adapter delivers to this scene-scoped log instead, after the
// same conversions it would apply for its service. The log keeps the latest deliveries in
// memory (for the driver and the tests) and, once configured, hands each one as a record
// to the event log file beside the profile and to the collector, if there is one.
//
// One entry per delivery: a general event reaches two services, so it appears twice (once
// for "social", once for "app"); a limited event appears once, for "attribution".
//
// While the player has opted out (the setting, or the answer to the tracking pre-prompt)
// nothing is kept, written or sent.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Singleton.h"
#include "services/AnalyticsParams.h"

namespace pl {

class AnalyticsCollector;
class AnalyticsFileLog;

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
    // Entries kept in memory; older ones are still in the file.
    static constexpr size_t kMaxEntries = 4096;

    AnalyticsEventLog();
    ~AnalyticsEventLog();

    void Add(AnalyticsLogEntry entry);
    const std::deque<AnalyticsLogEntry>& Entries() const { return entries_; }
    // Every entry ever added, including those no longer kept in memory.
    size_t Total() const { return total_; }
    void Clear() { entries_.clear(); }

    // Owned sinks; null switches one off.
    void SetFileLog(std::unique_ptr<AnalyticsFileLog> file);
    void SetCollector(std::unique_ptr<AnalyticsCollector> collector);
    AnalyticsFileLog* FileLog() const { return file_.get(); }
    AnalyticsCollector* Collector() const { return collector_.get(); }
    // Asked at every delivery, so a change of mind counts at once.
    void SetOptedOut(std::function<bool()> optedOut) { optedOut_ = std::move(optedOut); }
    bool OptedOut() const { return optedOut_ && optedOut_(); }
    size_t Withheld() const { return withheld_; }

    // Names of the events (not activations or logins) delivered to one service, in order.
    std::vector<std::string> Names(std::string_view service) const;
    // The newest event of that name delivered to the service; null if none.
    const AnalyticsLogEntry* Last(std::string_view service, std::string_view name) const;
    int Count(std::string_view service, std::string_view name) const;
    int CountKind(std::string_view service, AnalyticsEntryKind kind) const;

    // [{"service", "channel", "kind", "name", "params", "value"?}, ...] in delivery order.
    Json ToJson() const;
    // The record of one delivery as the file keeps it: its time, service, channel, kind,
    // name, the parameters in order with their kinds, and the value when sent.
    static Json Record(const AnalyticsLogEntry& entry, int64_t utcMs);
    static const char* KindName(AnalyticsEntryKind kind);

private:
    std::deque<AnalyticsLogEntry> entries_;
    size_t total_ = 0;
    size_t withheld_ = 0;
    std::unique_ptr<AnalyticsFileLog> file_;
    std::unique_ptr<AnalyticsCollector> collector_;
    std::function<bool()> optedOut_;
};

}  // namespace pl
