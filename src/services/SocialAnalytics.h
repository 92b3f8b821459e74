#pragma once
// Adapter of the social-network analytics service. Its client starts synchronously in
// this build; every start and every return from the background counts as an app
// activation.
#include <string>

#include "services/AnalyticsEventLog.h"
#include "services/IAnalytic.h"

namespace pl {

class Log;

class SocialAnalytics final : public IAnalytic {
public:
    SocialAnalytics(AnalyticsEventLog& events, Log& log);

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool success) override { initSuccess_ = success; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    // Reports an activation on resume once the client is up; a pause reports nothing.
    void ApplicationOnPause(bool paused) override;

    // Reports that go straight to the social-network service of the current scene.
    // Coins spent, with the amount as the event's value.
    static void LogSpendCreditsEvent(const std::string& reason, double totalValue);
    // The first level finished.
    static void LogCompleteTutorialEvent(bool success);

private:
    void ReportActivation();

    AnalyticsEventLog& events_;
    Log& log_;
    bool initSuccess_ = false;
    bool clientInitialised_ = false;
};

}  // namespace pl
