#pragma once
// The analytics platform of a desktop build. The device's unique identifier is this
// install's anonymous account (AnonymousAuth), there is no attribution service and so no
// attribution identifier, and the realtime database is read over HTTP with the REST form
// "<address>/<path>.json" when an address is configured. The local event log needs no
// start-up, so the platform services count as ready unless a readiness check says
// otherwise.
#include "services/AnalyticsPlatform.h"

namespace pl {

class HttpClient;

struct LocalAnalyticsPlatformDef {
    // Borrowed; null: no database can be read.
    HttpClient* http = nullptr;
    int timeoutMs = 3000;
    // Ready only once the scene's readiness check (ServicesBootstrap) has passed, as the
    // game runs it; false: ready from the start.
    bool waitForServices = false;
};

class LocalAnalyticsPlatform final : public AnalyticsPlatform {
public:
    static constexpr const char* kUnavailable = "unavailable: no realtime database configured";

    explicit LocalAnalyticsPlatform(LocalAnalyticsPlatformDef def = {}) : def_(def) {}

    std::optional<std::string> DeviceUniqueId() override;
    std::optional<std::string> AttributionId() override { return std::nullopt; }
    bool PlatformServicesReady() override;
    void ReadDatabase(const std::string& url, const std::string& path,
                      std::function<void(const DatabaseRead&)> done) override;
    void WhenServicesReady(std::function<void()> ready) override;

private:
    LocalAnalyticsPlatformDef def_;
};

}  // namespace pl
