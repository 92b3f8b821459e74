/*
 * Keeps three layers of values: registered defaults, a fetched document that is waiting, and the
 * active document that reads prefer. A fetch only fills the waiting slot; ActivateAsync moves it
 * into the active one and writes the cache, which the constructor loads on the next launch.
 * Callbacks hold a weak reference to `alive_`, so those that run after the service is destroyed do
 * nothing, and their `done` is not called.
 */
#include "services/HttpRemoteConfigService.h"

#include "platform/Assert.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/TextFile.h"

namespace pl {

HttpRemoteConfigService::HttpRemoteConfigService(HttpRemoteConfigServiceDef def) : def_(std::move(def)) {
    PL_ASSERT(def_.mainThread && "HttpRemoteConfigServiceDef::mainThread is required: pass scene.MainThread().");
    LoadCache();
}

void HttpRemoteConfigService::Warn(const std::string& text) {
    if (def_.log) def_.log->Warning("remote config: " + text);
}

// Runs `work` later from the main-thread queue, so callers get their completion after the call has
// returned even when the result is already known.
void HttpRemoteConfigService::Post(std::function<void()> work) {
    std::weak_ptr<bool> alive = alive_;
    def_.mainThread->Post([alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

void HttpRemoteConfigService::LoadCache() {
    if (def_.cacheFile.empty()) return;
    std::string error;
    // The limit is twice that of a served document (128 KiB), since the cache holds the same
    // values wrapped in "activated" and written out again.
    const auto text = TextFile::Read(def_.cacheFile, kMaxDocumentBytes * 2, &error);
    if (!text) {
        if (!error.empty()) Warn("cache not read: " + error);
        return;
    }
    // With exceptions off, a parse error gives a discarded value, which fails the is_object() test
    // below like any other wrong shape.
    const Json doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("activated") || !doc["activated"].is_object()) {
        Warn("cache " + def_.cacheFile + " is damaged; starting from the defaults");
        return;
    }
    active_ = doc["activated"];
}

void HttpRemoteConfigService::SetDefaultsAsync(Json defaults, std::function<void()> done) {
    // Anything but an object is ignored and the earlier defaults stay; `done` is still called.
    if (defaults.is_object()) defaults_ = std::move(defaults);
    Post([done = std::move(done)] {
        if (done) done();
    });
}

void HttpRemoteConfigService::FetchAsync(double, std::function<void(FetchStatus)> done) {
    // One fetch per run and no second chance, so a cache expiry has nothing to keep: every
    // call asks the server.
    if (def_.url.empty() || !def_.http) {
        if (def_.log) def_.log->Info("remote config: no address configured; the defaults stand");
        Post([done = std::move(done)] {
            if (done) done(FetchStatus::Failure);
        });
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    def_.http->Send(HttpRequest{.url = def_.url, .timeoutMs = def_.timeoutMs, .maxResponseBytes = kMaxDocumentBytes},
                    [this, alive, done = std::move(done)](const HttpResponse& r) {
                        // Must come before any use of a member, because the lambda holds a plain
                        // `this`.
                        if (!alive.lock()) return;
                        FetchStatus status = FetchStatus::Failure;
                        if (!r.completed) {
                            Warn("fetch failed: " + r.error);
                        } else if (!r.Ok()) {
                            Warn("fetch answered HTTP " + std::to_string(r.status));
                        } else {
                            Json doc = Json::parse(r.body, nullptr, false);
                            if (doc.is_object()) {
                                // Reads do not change yet. A later successful fetch replaces this
                                // document, while a failed one leaves it waiting.
                                fetched_ = std::move(doc);
                                status = FetchStatus::Success;
                            } else {
                                Warn("the served document is not a JSON object");
                            }
                        }
                        if (done) done(status);
                    });
}

void HttpRemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    const bool activated = fetched_.has_value();
    if (activated) {
        // The whole document is replaced, not merged: a key absent from the new one falls back to
        // its default. Clearing `fetched_` makes a second call without a new fetch report false.
        active_ = std::move(*fetched_);
        fetched_.reset();
        if (!def_.cacheFile.empty()) {
            std::string error;
            const Json doc = {{"activated", active_}};
            // A failed write only logs; the new values stay active for this run.
            if (!TextFile::WriteAtomic(def_.cacheFile, doc.dump(), &error)) Warn("cache not written: " + error);
        }
    }
    Post([done = std::move(done), activated] {
        if (done) done(activated);
    });
}

RemoteValue HttpRemoteConfigService::GetValue(const std::string& key) const {
    // Presence decides, not content: a key the server sets to null still counts as Remote and
    // hides the default.
    if (auto it = active_.find(key); it != active_.end()) return RemoteValue{RemoteValue::Source::Remote, *it};
    if (auto it = defaults_.find(key); it != defaults_.end()) return RemoteValue{RemoteValue::Source::Default, *it};
    return RemoteValue{};
}

}  // namespace pl
