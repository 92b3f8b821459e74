#pragma once
// Haptic pulses, if the player allows them ("vibrate" in the profile).
//   VibrateManager::I().Haptic(HapticType::MediumImpact);
// The device is wired once by whoever builds the scene; without one pulses are dropped.
#include "platform/HapticDevice.h"
#include "platform/Singleton.h"

namespace pl {

class VibrateManager : public SingletonMono<VibrateManager> {
public:
    // Borrowed: the device must outlive the scene, like the services in SceneDef.
    void SetDevice(HapticDevice* device) { device_ = device; }
    HapticDevice* Device() const { return device_; }

    void Haptic(HapticType types);

private:
    bool IsVibrateOn() const;

    HapticDevice* device_ = nullptr;
    bool reportedMissing_ = false;
};

}  // namespace pl
