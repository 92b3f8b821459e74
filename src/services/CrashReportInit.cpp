/*
 * Brings up crash reporting in one chain: Start picks the platform services, asks them for a
 * dependency check, and the check's callback installs the reporter and then subscribes to push
 * messaging. A failure at either step logs a line and ends the chain, so Started stays false.
 */
#include "services/CrashReportInit.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/CrashReporter.h"
#include "services/LocalPlatformServices.h"
#include "services/PushMessaging.h"

namespace pl {

void CrashReportInit::Start() {
    if (!def_.platform) def_.platform = std::make_shared<LocalPlatformServices>(def_.dataDir, scene().MainThread());
    // The check answers through a callback, so it holds a Ref and tests it first: the component
    // may be gone by then.
    Ref<CrashReportInit> self(this);
    def_.platform->CheckAndFixDependenciesAsync([self](DependencyStatus status, const std::string& detail) {
        CrashReportInit* me = self.Get();
        if (!me) return;
        Log& log = me->scene().GetLog();
        if (status != DependencyStatus::Available) {
            log.Error(std::string("Crash reporting not started: ") + DependencyStatusName(status) +
                      (detail.empty() ? "" : " (" + detail + ")"));
            return;
        }
        if (!CrashReporter::Install(me->def_.dataDir, me->def_.appVersion)) {
            log.Info("Crash reporting: no folder to write reports to");
            return;
        }
        // Set only after Install has succeeded, so it also means that crashes are being caught.
        me->started_ = true;
        // The token itself stays out of the log: it addresses this device.
        Log* sink = &log;
        PushMessaging::EventOnTokenReceived().Subscribe(*me, [sink] { sink->Info("Received Registration Token: "); });
        PushMessaging::EventOnMessageReceived().Subscribe(*me, [sink] {
            sink->Info("Received a new message from: " + PushMessaging::LastMessage().from);
        });
    });
}

}  // namespace pl
