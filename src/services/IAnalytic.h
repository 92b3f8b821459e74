#pragma once
// One analytics service as TrackingManager sees it. Each adapter keeps its own
// initialisation flag, false until its service has finished starting.
#include <string>
#include <vector>

#include "services/AnalyticsParams.h"

namespace pl {

class IAnalytic {
public:
    virtual ~IAnalytic() = default;

    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool success) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace pl
