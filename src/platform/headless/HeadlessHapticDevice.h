#pragma once
// Haptic device without a motor: remembers every pulse asked for, in order (a `None` too,
// since the recorder reports requests, not vibrations).
#include <vector>

#include "platform/HapticDevice.h"

namespace pl {

class HeadlessHapticDevice final : public HapticDevice {
public:
    void Pulse(HapticType type) override;

    const std::vector<HapticType>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

private:
    std::vector<HapticType> pulses_;
};

}  // namespace pl
