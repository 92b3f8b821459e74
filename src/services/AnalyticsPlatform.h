#pragma once
// The outside pieces that analytics depends on and that this build cannot provide by
// itself: the device's identifiers, the readiness of the platform services, and the
// game's realtime database. TrackingManager talks to them only through this seam, so a
// platform that has them plugs in here and tests drive every answer by hand.
#include <functional>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "services/AnalyticsParams.h"

namespace pl {

struct DatabaseRead {
    bool completed = false;  // false: failed, cancelled or no database at all
    std::string error;       // why, when not completed
    Json value;              // the value at the path; null when nothing is stored there
};

class AnalyticsPlatform {
public:
    virtual ~AnalyticsPlatform() = default;

    // The device's unique identifier (the general analytics user id); null when unknown.
    virtual std::optional<std::string> DeviceUniqueId() = 0;
    // The attribution service's identifier of this device; null when unknown.
    virtual std::optional<std::string> AttributionId() = 0;
    // Whether the platform services' readiness check has passed. A platform that is not
    // ready at start tells TrackingManager::OnPlatformServicesReady() when it is.
    virtual bool PlatformServicesReady() = 0;
    // Reads the value at `path` of the database at `url`. `done` runs exactly once, on the
    // main thread, possibly inside this call.
    virtual void ReadDatabase(const std::string& url, const std::string& path,
                              std::function<void(const DatabaseRead&)> done) = 0;
    // Runs `ready` once the platform services are ready, if this platform finds that out
    // by itself; a platform that does nothing here is told from outside.
    virtual void WhenServicesReady(std::function<void()> ready) { (void)ready; }
};

}  // namespace pl
