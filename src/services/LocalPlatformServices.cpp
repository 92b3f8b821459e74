/*
 * Tests the data folder by writing a small probe file and removing it, then reports the outcome
 * through the main-thread queue. The disk work is done on the calling thread before the method
 * returns; only the callback is put off.
 */
#include "services/LocalPlatformServices.h"

#include <filesystem>

#include "platform/MainThreadQueue.h"
#include "platform/TextFile.h"

namespace pl {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "?";
}

void LocalPlatformServices::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus, const std::string&)> done) {
    DependencyStatus status = DependencyStatus::Available;
    std::string detail;
    if (!dataDir_.empty()) {
        std::error_code ec;
        // The error is not looked at here: if the folder cannot be made, the probe write fails and
        // its message becomes the detail.
        std::filesystem::create_directories(dataDir_, ec);
        const std::string probe = (std::filesystem::path(dataDir_) / ".services-check").string();
        if (!TextFile::WriteAtomic(probe, "ok\n", &detail)) {
            status = DependencyStatus::UnavailableOther;
        } else {
            std::filesystem::remove(probe, ec);
        }
    }
    // Captures values and not `this`, so the posted task does not depend on this object still
    // existing.
    mainThread_->Post([done = std::move(done), status, detail] {
        if (done) done(status, detail);
    });
}

}  // namespace pl
