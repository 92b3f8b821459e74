#pragma once
// The desktop build's haptic device. A desktop has no vibration motor, so a pulse is only
// a debug line in the log; it keeps the haptic calls of the game exercised on every run.
#include "platform/HapticDevice.h"

namespace pl {

class Log;

class DesktopHapticDevice final : public HapticDevice {
public:
    explicit DesktopHapticDevice(Log& log) : log_(log) {}
    void Pulse(HapticType type) override;

private:
    Log& log_;
};

}  // namespace pl
