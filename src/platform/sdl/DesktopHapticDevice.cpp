/*
 * Writes the pulse's type name to the debug log, leaving out None.
 */
#include "platform/sdl/DesktopHapticDevice.h"

#include <string>

#include "platform/Log.h"

namespace pl {

void DesktopHapticDevice::Pulse(HapticType type) {
    if (type == HapticType::None) return;
    log_.Debug(std::string("haptic: ") + HapticTypeName(type));
}

}  // namespace pl
