/*
 * Runs one dependency check at a time and queues callbacks until a check succeeds. Success is
 * remembered in sInstance, after which callbacks skip the queue and run inside the call.
 */
#include "services/ServicesBootstrap.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/LocalPlatformServices.h"

namespace pl {

void ServicesBootstrap::Configure(std::shared_ptr<PlatformServices> platform) { platform_ = std::move(platform); }

void ServicesBootstrap::ChecAndTryInit(std::function<void()> callback) {
    if (HasInstance()) {
        if (callback) callback();
        return;
    }
    // Queued before the running-check test, so a caller arriving mid-check is still served by that
    // check.
    if (callback) EventOnInitSuccess.push_back(std::move(callback));
    if (sIsInitializing) return;
    Scene& scene = *Scene::Current();
    if (!platform_) platform_ = std::make_shared<LocalPlatformServices>(std::string(), scene.MainThread());
    sIsInitializing = true;
    ++checks_;
    // The answer runs from the scene's main-thread queue, so this singleton of the same
    // scene is alive when it does.
    platform_->CheckAndFixDependenciesAsync([this](DependencyStatus status, const std::string& detail) {
        sIsInitializing = false;
        if (status != DependencyStatus::Available) {
            Scene::Current()->GetLog().Error(std::string("Could not resolve all platform service dependencies: ") +
                                             DependencyStatusName(status) + (detail.empty() ? "" : " (" + detail + ")"));
            return;
        }
        sInstance = "[DEFAULT]";
        // The list is moved out and sInstance is already set, so a callback that calls
        // ChecAndTryInit again runs its own at once and does not alter the list being walked.
        auto waiting = std::move(EventOnInitSuccess);
        EventOnInitSuccess.clear();
        for (auto& cb : waiting) cb();
    });
}

}  // namespace pl
