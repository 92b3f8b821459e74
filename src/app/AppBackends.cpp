#include "app/AppBackends.h"

#include "app/HeadlessWindow.h"
#include "platform/Log.h"
#include "platform/headless/MemoryPreferenceStore.h"

namespace pl {

AppBackends CreateBackends(const AppOptions& options, Log& log) {
    AppBackends b;
    if (!options.headless) {
        b.error = "window backend not built yet; run with --headless";
        return b;
    }
    b.window =
        std::make_unique<HeadlessWindow>(HeadlessWindowDef{.size = {float(options.width), float(options.height)}});

    if (!options.profileDir.empty()) {
        log.Warning("profile: --profile-dir " + options.profileDir +
                    " is not used yet; the profile lives in memory for this run");
    }
    b.store = std::make_unique<MemoryPreferenceStore>();
    return b;
}

}  // namespace pl
