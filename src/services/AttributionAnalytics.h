#pragma once
// Adapter of the attribution service: the only receiver of the limited channel. The
// service takes text values only, so every parameter arrives in its text form.
#include <string>

#include "services/AnalyticsEventLog.h"
#include "services/IAnalytic.h"

namespace pl {

class Log;

class AttributionAnalytics final : public IAnalytic {
public:
    AttributionAnalytics(AnalyticsEventLog& events, Log& log);

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool success) override { initSuccess_ = success; }
    // Its client is started by its own start-up step; the adapter only records the
    // developer key and app id it was given and marks itself initialised.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    static AnalyticsParams Convert(const AnalyticsParams& parameters);

    const std::vector<std::string>& InitArgs() const { return initArgs_; }

private:
    AnalyticsEventLog& events_;
    Log& log_;
    bool initSuccess_ = false;
    std::vector<std::string> initArgs_;
};

}  // namespace pl
