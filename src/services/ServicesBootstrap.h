#pragma once
// The shared readiness check of the platform services. Whoever needs them ready (the
// general analytics start, push messaging) hands a callback to ChecAndTryInit: it runs at
// once when the services are ready, else when the one running check succeeds, in the
// order the callbacks were handed in. A failed check leaves them waiting; the next call
// starts a new check and, if that one succeeds, they run with the new ones.
//
// The check answers on the main thread (PlatformServices' contract), so the list is only
// ever touched there and needs no lock.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Singleton.h"

namespace pl {

class PlatformServices;

class ServicesBootstrap : public Singleton<ServicesBootstrap> {
public:
    // The platform's services; null (the default): LocalPlatformServices without a data
    // folder.
    void Configure(std::shared_ptr<PlatformServices> platform);

    bool HasInstance() const { return sInstance.has_value(); }
    void ChecAndTryInit(std::function<void()> callback);

    // The default app's handle once ready (the services' name for "they work").
    std::optional<std::string> sInstance;
    std::vector<std::function<void()>> EventOnInitSuccess;
    bool sIsInitializing = false;
    // How many checks were started (for the log and the tests).
    int ChecksStarted() const { return checks_; }

private:
    std::shared_ptr<PlatformServices> platform_;
    int checks_ = 0;
};

}  // namespace pl
