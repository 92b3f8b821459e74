/*
 * Maps each haptic type to a fixed name. The switch has no default, so a value cast from outside
 * the enumeration falls through to "?" and callers never get null.
 */
#include "platform/HapticDevice.h"

namespace pl {

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::None: return "None";
    }
    return "?";
}

}  // namespace pl
