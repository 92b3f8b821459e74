/*
 * Checks a link's prefix, that something follows it, and every byte for spaces and control
 * characters.
 */
#include "platform/UrlOpener.h"

namespace pl {

bool UrlOpener::IsSafeUrl(const std::string& url) {
    const bool web = url.starts_with("https://") && url.size() > 8;
    const bool mail = url.starts_with("mailto:") && url.size() > 7;
    if (!web && !mail) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace pl
