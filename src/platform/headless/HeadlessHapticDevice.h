#pragma once
// Haptic device without a motor: remembers every pulse asked for, in order (a `None` too,
// since the recorder reports requests, not vibrations); the newest kMaxRecorded at most.
#include <cstddef>
#include <vector>

#include "platform/HapticDevice.h"

namespace pl {

class HeadlessHapticDevice final : public HapticDevice {
public:
    void Pulse(HapticType type) override;

    const std::vector<HapticType>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }
    // Every pulse since construction, those no longer kept too.
    size_t PulseCount() const { return pulseCount_; }

private:
    std::vector<HapticType> pulses_;
    size_t pulseCount_ = 0;
};

}  // namespace pl
