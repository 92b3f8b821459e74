#pragma once
// A URL opener that opens nothing: it remembers every link it was handed, in order (the
// newest kMaxRecorded at most), so
// headless runs and tests can read what the game would have opened. Unsafe links are
// refused exactly as the real opener refuses them, and not recorded.
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace pl {

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace pl
