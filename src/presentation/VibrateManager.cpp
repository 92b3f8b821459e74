#include "presentation/VibrateManager.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace pl {

void VibrateManager::Haptic(HapticType types) {
    if (!IsVibrateOn()) return;
    if (!device_) {
        if (!reportedMissing_) scene().GetLog().Debug("VibrateManager: no haptic device; pulses are dropped");
        reportedMissing_ = true;
        return;
    }
    device_->Pulse(types);
}

bool VibrateManager::IsVibrateOn() const {
    const PreferenceStore* store = scene().Store();
    return !store || store->GetInt("vibrate", 1) == 1;
}

}  // namespace pl
