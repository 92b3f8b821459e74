/*
 * Starts from the default keys and replaces a platform's key only with text that passes
 * IsAppIdText. Reading does not fail as a whole: each refused value adds one warning to the
 * caller's list and the other platform is still read.
 */
#include "services/NetworkAdapterConfig.h"

#include <algorithm>
#include <cctype>

namespace pl {

bool NetworkAdapterConfig::IsAppIdText(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

NetworkAdapterConfig NetworkAdapterConfig::Read(const Lookup& env, std::vector<std::string>& warnings) {
    NetworkAdapterConfig out;
    const auto key = [&](const char* variable, PlatformKeys& into) {
        const char* text = env(variable);
        // Unset and empty variables are treated alike, without a warning.
        if (!text || !*text) return;
        if (IsAppIdText(text)) {
            into.AppId = text;
        } else {
            warnings.push_back(std::string(variable) + " is not a plain application key; keeping the local one");
        }
    };
    key("PEBBLE_LOFT_ADS_APP_ID_ANDROID", out.Android);
    key("PEBBLE_LOFT_ADS_APP_ID_IOS", out.iOS);
    return out;
}

}  // namespace pl
