#pragma once
// Haptic pulses. The strength and length of each type are the device's business; the game
// only says which kind of moment it is.
namespace pl {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

// "LightImpact" etc.; "?" for a value outside the enumeration.
const char* HapticTypeName(HapticType type);

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // One pulse; `None` asks for nothing and a device gives nothing for it.
    virtual void Pulse(HapticType type) = 0;
};

}  // namespace pl
