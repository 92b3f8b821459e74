#pragma once
// The platform services of a desktop build: what the local services need is a folder
// beside the profile to write their files to (the event log, the crash report, the
// caches). The check makes sure it exists and takes a write. Without a folder (a profile
// in memory) there is nothing to check: the services run and keep nothing on disk.
#include <memory>
#include <string>

#include "services/PlatformServices.h"

namespace pl {

class MainThreadQueue;

class LocalPlatformServices final : public PlatformServices {
public:
    LocalPlatformServices(std::string dataDir, std::shared_ptr<MainThreadQueue> mainThread)
        : dataDir_(std::move(dataDir)), mainThread_(std::move(mainThread)) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, const std::string&)> done) override;

private:
    std::string dataDir_;
    std::shared_ptr<MainThreadQueue> mainThread_;
};

}  // namespace pl
