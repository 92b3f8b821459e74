#pragma once
// The analytics platform of a build without outside services. It says what it does not
// have instead of inventing it: no device or attribution identifier, and a database read
// that fails at once as unavailable. The local event log needs no start-up, so the
// platform services count as ready from the start.
#include "services/AnalyticsPlatform.h"

namespace pl {

class LocalAnalyticsPlatform final : public AnalyticsPlatform {
public:
    static constexpr const char* kUnavailable = "unavailable: this build has no realtime database";

    std::optional<std::string> DeviceUniqueId() override { return std::nullopt; }
    std::optional<std::string> AttributionId() override { return std::nullopt; }
    bool PlatformServicesReady() override { return true; }
    void ReadDatabase(const std::string& url, const std::string& path,
                      std::function<void(const DatabaseRead&)> done) override;
};

}  // namespace pl
