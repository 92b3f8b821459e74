#include "services/AnalyticsEventLog.h"

namespace pl {

namespace {

const char* KindName(AnalyticsEntryKind kind) {
    switch (kind) {
        case AnalyticsEntryKind::Event: return "event";
        case AnalyticsEntryKind::AppActivation: return "activation";
        case AnalyticsEntryKind::Login: return "login";
    }
    return "?";
}

}  // namespace

std::vector<std::string> AnalyticsEventLog::Names(std::string_view service) const {
    std::vector<std::string> names;
    for (const AnalyticsLogEntry& e : entries_) {
        if (e.service == service && e.kind == AnalyticsEntryKind::Event) names.push_back(e.name);
    }
    return names;
}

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
