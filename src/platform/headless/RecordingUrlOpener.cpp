/*
 * Records links that pass IsSafeUrl and answers true; others get false.
 */
#include "platform/headless/RecordingUrlOpener.h"

#include "platform/KeepLatest.h"

namespace pl {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsSafeUrl(url)) return false;
    opened_.push_back(url);
    KeepLatest(opened_, kMaxRecorded);
    return true;
}

}  // namespace pl
