#pragma once
// Haptic pulses, if the player allows them ("vibrate" in the profile).
//   VibrateManager::I().Haptic(HapticType::MediumImpact);
// The device is the scene's (SceneDef::haptics); without one pulses are dropped.
#include "platform/HapticDevice.h"
#include "platform/Singleton.h"

namespace pl {

class VibrateManager : public SingletonMono<VibrateManager> {
public:
    void Haptic(HapticType types);

private:
    bool IsVibrateOn() const;

    bool reportedMissing_ = false;
};

}  // namespace pl
