#include "platform/TweenTextDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pl {

TweenTextDriver::TweenTextDriver(Getter<std::string> get, Setter<std::string> set, std::string end)
    : get_(std::move(get)), set_(std::move(set)), end_(std::move(end)) {
    CodePointOffsets(end_, endOffsets_);
}

void TweenTextDriver::CodePointOffsets(const std::string& text, std::vector<size_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) out.push_back(i);
    }
    out.push_back(text.size());
}

void TweenTextDriver::Capture() {
    start_ = get_();
    CodePointOffsets(start_, startOffsets_);
    shown_.reserve(start_.size() + end_.size());
    lastStep_ = -1;
}

void TweenTextDriver::Apply(float e) {
    const long ns = long(startOffsets_.size()) - 1;
    const long ne = long(endOffsets_.size()) - 1;
    const long total = std::max(ns, ne);
    // The small bias keeps a step that is due on a frame from slipping to the next one
    // when the progress rounds a hair low.
    const long k = std::clamp(long(std::floor(double(e) * double(total) + 1e-4)), 0L, total);
    if (k == lastStep_) return;
    lastStep_ = k;
    shown_.clear();
    if (k <= ne) {
        shown_.append(end_, 0, endOffsets_[size_t(k)]);
        if (k < ns) shown_.append(start_, startOffsets_[size_t(k)], std::string::npos);
    } else {
        // The new text is complete; erase the old tail from its end.
        const size_t from = startOffsets_[size_t(ne)];
        const size_t to = startOffsets_[size_t(ns - (k - ne))];
        shown_.append(end_);
        shown_.append(start_, from, to - from);
    }
    set_(shown_);
}

}  // namespace pl
