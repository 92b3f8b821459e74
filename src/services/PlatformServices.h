#pragma once
// The platform services' dependency check: whether what the outside services need is in
// place, repaired where it can be. The answer comes back on the main thread in a later
// frame (the implementation's contract), so the readiness callbacks that wait for it
// never race the main thread for their list.
#include <functional>
#include <string>

namespace pl {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

const char* DependencyStatusName(DependencyStatus status);

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // `done` receives the status and, when unavailable, what was found missing.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, const std::string&)> done) = 0;
};

}  // namespace pl
