#include "platform/headless/HeadlessHapticDevice.h"

namespace pl {

void HeadlessHapticDevice::Pulse(HapticType type) { pulses_.push_back(type); }

}  // namespace pl
