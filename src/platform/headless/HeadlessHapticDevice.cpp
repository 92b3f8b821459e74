/*
 * Appends each pulse to a trimmed list, while pulseCount_ counts them all.
 */
#include "platform/headless/HeadlessHapticDevice.h"

#include "platform/KeepLatest.h"

namespace pl {

void HeadlessHapticDevice::Pulse(HapticType type) {
    pulses_.push_back(type);
    KeepLatest(pulses_, kMaxRecorded);
    ++pulseCount_;
}

}  // namespace pl
