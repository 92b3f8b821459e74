/*
 * Add is the single way in: it asks the opt-out question, makes one JSON record for the file and
 * the collector, then keeps the entry itself in a bounded queue. The queries and ToJson walk that
 * queue alone, so they know nothing of entries that have left it, even when the file still holds
 * them.
 */
#include "services/AnalyticsEventLog.h"

#include "platform/Scene.h"
#include "platform/WallClock.h"
#include "services/AnalyticsCollector.h"
#include "services/AnalyticsFileLog.h"

namespace pl {

namespace {

// Gives an array with one object per parameter, so the order survives and the kind is explicit
// even where two kinds print alike. An int32 "Level" of 4 gives
// [{"key":"Level","type":"int32","value":4}].
Json TypedParams(const AnalyticsParams& params) {
    struct Visitor {
        std::pair<const char*, Json> operator()(const std::string& v) const { return {"text", v}; }
        std::pair<const char*, Json> operator()(int32_t v) const { return {"int32", v}; }
        std::pair<const char*, Json> operator()(int64_t v) const { return {"int64", v}; }
        std::pair<const char*, Json> operator()(float v) const { return {"float", v}; }
        std::pair<const char*, Json> operator()(double v) const { return {"double", v}; }
        std::pair<const char*, Json> operator()(bool v) const { return {"bool", v}; }
    };
    Json out = Json::array();
    for (const auto& [key, value] : params) {
        auto [type, v] = std::visit(Visitor{}, value);
        out.push_back(Json{{"key", key}, {"type", type}, {"value", std::move(v)}});
    }
    return out;
}

}  // namespace

// Constructor and destructor are defined here, where both sink types are complete: the header only
// forward-declares them, and unique_ptr needs the full type to delete its object.
AnalyticsEventLog::AnalyticsEventLog() = default;
AnalyticsEventLog::~AnalyticsEventLog() = default;

const char* AnalyticsEventLog::KindName(AnalyticsEntryKind kind) {
    switch (kind) {
        case AnalyticsEntryKind::Event: return "event";
        case AnalyticsEntryKind::AppActivation: return "activation";
        case AnalyticsEntryKind::Login: return "login";
    }
    return "?";
}

void AnalyticsEventLog::SetFileLog(std::unique_ptr<AnalyticsFileLog> file) { file_ = std::move(file); }
void AnalyticsEventLog::SetCollector(std::unique_ptr<AnalyticsCollector> collector) {
    collector_ = std::move(collector);
}

void AnalyticsEventLog::Add(AnalyticsLogEntry entry) {
    if (OptedOut()) {
        ++withheld_;
        // What waited to be sent was recorded before the player said no; it is not sent
        // after.
        if (collector_) collector_->Discard();
        return;
    }
    if (file_ || collector_) {
        Scene* scene = Scene::Current();
        // Must be built before the entry is moved into the queue below, which takes its strings
        // and parameters away. Without a current scene there is no clock to ask, and the time is
        // formatted from 0.
        const Json record = Record(entry, scene ? scene->Wall().NowUtcMs() : 0);
        if (file_) file_->Write(record);
        if (collector_) collector_->Add(record);
    }
    entries_.push_back(std::move(entry));
    ++total_;
    // The 4097th entry pushes out the oldest, while total_ goes on to 4097.
    if (entries_.size() > kMaxEntries) entries_.pop_front();
}

Json AnalyticsEventLog::Record(const AnalyticsLogEntry& e, int64_t utcMs) {
    Json j = {{"time", WallClock::FormatIso8601(utcMs)},
              {"service", e.service},
              {"channel", e.channel},
              {"kind", KindName(e.kind)},
              {"name", e.name},
              {"params", TypedParams(e.params)}};
    if (e.value) j["value"] = *e.value;
    return j;
}

std::vector<std::string> AnalyticsEventLog::Names(std::string_view service) const {
    std::vector<std::string> names;
    for (const AnalyticsLogEntry& e : entries_) {
        if (e.service == service && e.kind == AnalyticsEntryKind::Event) names.push_back(e.name);
    }
    return names;
}

// Walks from the newest entry back and accepts events only, so the login entry named "login" is
// not found. The pointer leads into the queue: it holds until that entry is pushed out or Clear
// runs.
const AnalyticsLogEntry* AnalyticsEventLog::Last(std::string_view service, std::string_view name) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->service == service && it->kind == AnalyticsEntryKind::Event && it->name == name) return &*it;
    }
    return nullptr;
}

int AnalyticsEventLog::Count(std::string_view service, std::string_view name) const {
    int n = 0;
    for (const AnalyticsLogEntry& e : entries_) {
        if (e.service == service && e.kind == AnalyticsEntryKind::Event && e.name == name) ++n;
    }
    return n;
}

int AnalyticsEventLog::CountKind(std::string_view service, AnalyticsEntryKind kind) const {
    int n = 0;
    for (const AnalyticsLogEntry& e : entries_) {
        if (e.service == service && e.kind == kind) ++n;
    }
    return n;
}

// Parameters become a plain key-to-value object here, without the kinds that Record spells out,
// and no time is given.
Json AnalyticsEventLog::ToJson() const {
    Json out = Json::array();
    for (const AnalyticsLogEntry& e : entries_) {
        Json j = {{"service", e.service},
                  {"channel", e.channel},
                  {"kind", KindName(e.kind)},
                  {"name", e.name},
                  {"params", e.params.ToJson()}};
        if (e.value) j["value"] = *e.value;
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace pl
