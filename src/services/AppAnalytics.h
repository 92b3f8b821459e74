#pragma once
// Adapter of the general analytics service. It cannot log anything before the platform
// services are ready: until then its events are dropped (and counted), which is why the
// lifetime-value report waits for it rather than spend its one-time flags on nothing.
#include <optional>
#include <string>

#include "services/AnalyticsEventLog.h"
#include "services/IAnalytic.h"

namespace pl {

class AnalyticsPlatform;
class Log;

class AppAnalytics final : public IAnalytic {
public:
    AppAnalytics(AnalyticsEventLog& events, Log& log, AnalyticsPlatform& platform);

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool success) override { initSuccess_ = success; }
    // Caches the device identifier, then finishes starting at once if the platform
    // services are ready, else when OnPlatformServicesReady() is called.
    void Init(const std::vector<std::string>& args) override;
    void OnPlatformServicesReady();
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    // Text stays text; floats become doubles; 32- and 64-bit integers become 64-bit
    // integers; anything else becomes its text form.
    static AnalyticsParams Convert(const AnalyticsParams& parameters);

    const std::string& UDID() const { return mUDID; }
    const std::optional<std::string>& UserId() const { return userId_; }
    bool CollectionEnabled() const { return collectionEnabled_; }
    int DroppedCount() const { return dropped_; }

private:
    void FinishInit();

    AnalyticsEventLog& events_;
    Log& log_;
    AnalyticsPlatform& platform_;
    bool initSuccess_ = false;
    bool initStarted_ = false;
    bool servicesReady_ = false;
    bool collectionEnabled_ = false;
    std::string mUDID;
    std::optional<std::string> userId_;
    int dropped_ = 0;
};

}  // namespace pl
