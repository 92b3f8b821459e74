#pragma once
// The event log on disk: one JSON line per delivery to an analytics service, in the data
// directory beside the profile, so a player or a developer can read what was reported
// after the game has closed.
//
//   {"time":"2026-12-25T07:05:00.250Z","service":"social","channel":"general","kind":"event",
//    "name":"TimeUp","params":[{"key":"Level","type":"text","value":"4"}]}
//
// Parameters keep their order and their kind (text, int32, int64, float, double, bool).
// The file is capped: once a write would take it past `maxBytes` it is renamed to
// "<name>.1" (replacing the older one) and a new file begins, so the two together never
// hold more than twice the cap.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/JsonFwd.h"

namespace pl {

class Log;

struct AnalyticsFileLogDef {
    std::string path;
    size_t maxBytes = 512 * 1024;
    Log* log = nullptr;
};

class AnalyticsFileLog {
public:
    static constexpr const char* kFileName = "analytics-events.jsonl";

    explicit AnalyticsFileLog(AnalyticsFileLogDef def);

    void Write(const Json& record);
    const std::string& Path() const { return def_.path; }
    std::string RotatedPath() const { return def_.path + ".1"; }

    // The records of a log file, oldest first; damaged lines are skipped.
    static std::vector<Json> ReadRecords(const std::string& path, size_t maxBytes = 4 * 1024 * 1024);

private:
    AnalyticsFileLogDef def_;
    long long size_ = 0;
    bool failed_ = false;  // the first failure is logged, not every event's
};

}  // namespace pl
