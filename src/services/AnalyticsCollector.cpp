#include "services/AnalyticsCollector.h"

#include <algorithm>

#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/TextFile.h"
#include "services/AnalyticsFileLog.h"

namespace pl {

AnalyticsCollector::AnalyticsCollector(AnalyticsCollectorDef def) : def_(std::move(def)), wait_(def_.interval) {
    if (def_.outboxPath.empty()) return;
    for (Json& record : AnalyticsFileLog::ReadRecords(def_.outboxPath)) pending_.push_back(std::move(record));
    while (pending_.size() > def_.maxPending) {
        pending_.pop_front();
        ++dropped_;
    }
    // Left over from an earlier run: due at the first frame.
    if (!pending_.empty()) lastTry_ = -def_.interval;
}

AnalyticsCollector::~AnalyticsCollector() = default;

void AnalyticsCollector::Add(Json record) {
    pending_.push_back(std::move(record));
    bool dropped = false;
    // Never drop what is on its way: the answer takes exactly that many off the front.
    while (pending_.size() > def_.maxPending && pending_.size() > inFlight_ + 1) {
        pending_.erase(pending_.begin() + std::ptrdiff_t(inFlight_));
        if (dropped_++ == 0 && def_.log) def_.log->Warning("analytics outbox full; dropping its oldest records");
        dropped = true;
    }
    if (!def_.outboxPath.empty()) {
        std::string error;
        if (dropped) {
            SaveOutbox();
        } else if (!TextFile::Append(def_.outboxPath, pending_.back().dump() + "\n", &error) && def_.log) {
            def_.log->Warning("analytics outbox not written: " + error);
        }
    }
}

void AnalyticsCollector::Update(double realNow) {
    now_ = realNow;
    if (inFlight_ || pending_.empty()) return;
    if (pending_.size() >= def_.batchSize || now_ - lastTry_ >= wait_) Send();
}

void AnalyticsCollector::Flush() {
    if (!inFlight_ && !pending_.empty()) Send();
}

void AnalyticsCollector::Discard() {
    pending_.erase(pending_.begin() + std::ptrdiff_t(std::min(inFlight_, pending_.size())), pending_.end());
    SaveOutbox();
}

void AnalyticsCollector::Send() {
    lastTry_ = now_;
    const size_t count = std::min(pending_.size(), def_.batchSize);
    if (count == 0 || def_.url.empty() || !def_.http) return;
    Json records = Json::array();
    for (size_t i = 0; i < count; ++i) records.push_back(pending_[i]);
    inFlight_ = count;
    std::weak_ptr<bool> alive = alive_;
    def_.http->Send(HttpRequest{.method = "POST",
                                .url = def_.url,
                                .body = Json{{"records", std::move(records)}}.dump(),
                                .timeoutMs = def_.timeoutMs,
                                .maxResponseBytes = 16 * 1024},
                    [this, alive, count](const HttpResponse& r) {
                        if (!alive.lock()) return;
                        const std::string why = r.completed ? "HTTP " + std::to_string(r.status) : r.error;
                        OnAnswer(count, r.Ok(), why);
                    });
}

void AnalyticsCollector::OnAnswer(size_t count, bool ok, const std::string& why) {
    inFlight_ = 0;
    if (!ok) {
        wait_ = std::min(wait_ * 2, def_.maxInterval);
        if (def_.log) def_.log->Info("analytics batch not sent (" + why + "); kept for the next try");
        return;
    }
    wait_ = def_.interval;
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(std::min(count, pending_.size())));
    SaveOutbox();
}

void AnalyticsCollector::SaveOutbox() {
    if (def_.outboxPath.empty()) return;
    std::string text;
    for (const Json& record : pending_) text += record.dump() + "\n";
    std::string error;
    if (!TextFile::WriteAtomic(def_.outboxPath, text, &error) && def_.log) {
        def_.log->Warning("analytics outbox not written: " + error);
    }
}

}  // namespace pl
