/*
 * Supplies the analytics code with an install identifier, a readiness signal and one-off database
 * reads over HTTP. Each read reports through `done`, with failures turned into an error text.
 */
#include "services/LocalAnalyticsPlatform.h"

#include "platform/HttpClient.h"
#include "platform/Json.h"
#include "services/AnonymousAuth.h"
#include "services/ServicesBootstrap.h"

namespace pl {

// An empty account id means there is none yet, and is passed on as no value instead of an empty
// identifier.
std::optional<std::string> LocalAnalyticsPlatform::DeviceUniqueId() {
    const std::string& id = AnonymousAuth::userID();
    if (id.empty()) return std::nullopt;
    return id;
}

bool LocalAnalyticsPlatform::PlatformServicesReady() {
    // With waitForServices off, the bootstrap object is not touched at all.
    return !def_.waitForServices || ServicesBootstrap::I().HasInstance();
}

void LocalAnalyticsPlatform::WhenServicesReady(std::function<void()> ready) {
    // With waitForServices off, `ready` is not called; PlatformServicesReady already answers true
    // in that case.
    if (def_.waitForServices) ServicesBootstrap::I().ChecAndTryInit(std::move(ready));
}

void LocalAnalyticsPlatform::ReadDatabase(const std::string& url, const std::string& path,
                                          std::function<void(const DatabaseRead&)> done) {
    if (url.empty() || !def_.http) {
        // This failure is reported before the call returns, so callers must be ready for `done` to
        // run at once.
        if (done) done(DatabaseRead{.completed = false, .error = kUnavailable, .value = nullptr});
        return;
    }
    // Drops one trailing slash, so an address gives the same request with or without it.
    const std::string base = url.back() == '/' ? url.substr(0, url.size() - 1) : url;
    def_.http->Send(HttpRequest{.url = base + "/" + path + ".json", .timeoutMs = def_.timeoutMs,
                                .maxResponseBytes = 64 * 1024},
                    [done = std::move(done)](const HttpResponse& r) {
                        if (!done) return;
                        if (!r.Ok()) {
                            done(DatabaseRead{.completed = false,
                                              .error = r.completed ? "HTTP " + std::to_string(r.status) : r.error,
                                              .value = nullptr});
                            return;
                        }
                        Json value = Json::parse(r.body, nullptr, false);
                        // Only unparsable text fails here; a JSON null is a completed read with a
                        // null value.
                        if (value.is_discarded()) {
                            done(DatabaseRead{.completed = false, .error = "the answer is not JSON", .value = nullptr});
                            return;
                        }
                        done(DatabaseRead{.completed = true, .value = std::move(value)});
                    });
}

}  // namespace pl
