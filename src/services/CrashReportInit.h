#pragma once
// Starts crash reporting when its scene starts: runs the platform services' dependency
// check on its own (not the shared readiness check) and, when the services are there,
// installs the local crash reporter and listens to push messaging's notifications, whose
// handlers only write a diagnostic line. Without the services, the error is logged and
// the game runs without crash reports.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace pl {

class PlatformServices;

struct CrashReportInitDef {
    // Where reports are written; empty: nowhere, so reporting is not started.
    std::string dataDir;
    std::string appVersion;
    // Null: LocalPlatformServices over `dataDir`.
    std::shared_ptr<PlatformServices> platform;
};

class CrashReportInit : public Component {
public:
    CrashReportInit() = default;
    explicit CrashReportInit(CrashReportInitDef def) : def_(std::move(def)) {}

    bool Started() const { return started_; }

protected:
    void Start() override;

private:
    CrashReportInitDef def_;
    bool started_ = false;
};

}  // namespace pl
