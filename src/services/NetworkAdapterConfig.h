#pragma once
// The ad network's configuration: the application key of each phone platform, and the two
// timings every adapter of the generic kind carries. The rewarded videos never read the
// timings (the network loads its videos by itself); they are kept so that one
// configuration serves every ad format.
//
// The keys are settings of the build, read from the environment, never compiled in: a
// build for a store gives its own.
#include <functional>
#include <string>
#include <vector>

namespace pl {

// The platform a build runs as, for choosing its key. The desktop build stands in for
// the Android one.
enum class AdsPlatform { Android, iOS };

struct NetworkAdapterConfig {
    struct PlatformKeys {
        std::string AppId = "pebble-loft-local";
    };

    PlatformKeys Android;
    PlatformKeys iOS;
    float AdsFirstDelayTime = 0.0f;
    float AdsRequestInterval = 0.0f;

    const std::string& AppIdFor(AdsPlatform platform) const { return platform == AdsPlatform::iOS ? iOS.AppId : Android.AppId; }

    // Letters, digits, '.', '_' and '-', at most 64: what network keys look like. Anything
    // else is refused without being repeated, so a mistyped key never reaches a log.
    static bool IsAppIdText(const std::string& text);

    // PEBBLE_LOFT_ADS_APP_ID_ANDROID and PEBBLE_LOFT_ADS_APP_ID_IOS; a refused or missing
    // value keeps the local key.
    using Lookup = std::function<const char*(const char* variable)>;
    static NetworkAdapterConfig Read(const Lookup& env, std::vector<std::string>& warnings);
};

}  // namespace pl
