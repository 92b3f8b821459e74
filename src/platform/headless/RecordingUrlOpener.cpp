#include "platform/headless/RecordingUrlOpener.h"

namespace pl {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsSafeUrl(url)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace pl
