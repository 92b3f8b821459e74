#pragma once
// Types a text over the one the label had when the tween started, one character (UTF-8
// code point, never a byte of one) per step: step k shows the first k characters of the
// new text followed by what is left of the old one after them. Once the new text is fully
// typed, the rest of the old one is erased from its end, so writing "" over a text is a
// backspace. Steps = the longer text's length in characters.
//
// The setter is called only when the visible text changes; the shown string lives in a
// buffer that is reused, so a running text tween does not allocate per frame.
#include <string>
#include <vector>

#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"

namespace pl {

class TweenTextDriver final : public TweenDriver {
public:
    TweenTextDriver(Getter<std::string> get, Setter<std::string> set, std::string end);

    void Capture() override;
    void Apply(float e) override;

private:
    static void CodePointOffsets(const std::string& text, std::vector<size_t>& out);

    Getter<std::string> get_;
    Setter<std::string> set_;
    std::string end_;
    std::string start_;
    std::string shown_;
    // Byte offset of every character, plus the text's size at the back.
    std::vector<size_t> endOffsets_;
    std::vector<size_t> startOffsets_;
    long lastStep_ = -1;
};

}  // namespace pl
