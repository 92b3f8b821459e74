/*
 * Passes haptic pulses to the scene's device while the stored "vibrate" value allows them; a
 * missing device is logged once per manager, not at each pulse.
 */
#include "presentation/VibrateManager.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace pl {

void VibrateManager::Haptic(HapticType types) {
    if (!IsVibrateOn()) return;
    HapticDevice* device = scene().Haptics();
    if (!device) {
        if (!reportedMissing_) scene().GetLog().Debug("VibrateManager: no haptic device; pulses are dropped");
        reportedMissing_ = true;
        return;
    }
    device->Pulse(types);
}

bool VibrateManager::IsVibrateOn() const {
    const PreferenceStore* store = scene().Store();
    // With no store or no stored value vibration counts as on; a stored value other than 1 turns
    // it off.
    return !store || store->GetInt("vibrate", 1) == 1;
}

}  // namespace pl
