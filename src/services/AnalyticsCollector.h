#pragma once
// Posts the analytics records to a collector over HTTP, in batches, when one is
// configured. What could not be sent stays in the outbox file beside the profile and goes
// with the next batch, in this run or the next one.
//
//   POST <url>   body {"records": [record, ...]}, oldest first; a 2xx answer takes them
//                off the outbox, anything else leaves them for the next try
//
// A batch goes when `batchSize` records wait or `interval` seconds of real time have
// passed since the last try, one request at a time. After a failure the wait doubles, up
// to `maxInterval`, so a collector that is down is not hammered. The outbox keeps at most
// `maxPending` records; past that the oldest are dropped (and counted in the log), since
// an outbox that grows while offline for weeks would otherwise fill the disk.
#include <deque>
#include <memory>
#include <string>

#include "platform/Json.h"

namespace pl {

class HttpClient;
class Log;

struct AnalyticsCollectorDef {
    std::string url;
    HttpClient* http = nullptr;  // borrowed
    // The unsent records; empty: kept in memory only.
    std::string outboxPath;
    size_t batchSize = 50;
    size_t maxPending = 2000;
    double interval = 30;
    double maxInterval = 300;
    int timeoutMs = 3000;
    Log* log = nullptr;
};

class AnalyticsCollector {
public:
    static constexpr const char* kOutboxFileName = "analytics-unsent.jsonl";

    explicit AnalyticsCollector(AnalyticsCollectorDef def);
    ~AnalyticsCollector();

    void Add(Json record);
    // Once a frame with the real time in seconds; sends a batch when one is due.
    void Update(double realNow);
    // Sends a batch now unless one is already on its way.
    void Flush();
    // Forgets every unsent record (a batch on its way still lands).
    void Discard();

    size_t Pending() const { return pending_.size(); }
    bool InFlight() const { return inFlight_ > 0; }
    size_t Dropped() const { return dropped_; }

private:
    void Send();
    void OnAnswer(size_t count, bool ok, const std::string& why);
    void SaveOutbox();

    AnalyticsCollectorDef def_;
    std::deque<Json> pending_;
    size_t inFlight_ = 0;  // records of the batch on its way (the oldest ones)
    size_t dropped_ = 0;
    double now_ = 0;
    double lastTry_ = 0;
    double wait_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pl
