/*
 * Flips the stored vibrate flag on a click, pulses only when the new value is on, then updates the
 * switch.
 */
#include "presentation/ButtonVibrate.h"

#include "presentation/VibrateManager.h"
#include "profile/GameData.h"

namespace pl {

void ButtonVibrate::OnClicked() {
    const bool on = !GameData::GetIsVibrate();
    GameData::SetIsViBrate(on);
    if (on) VibrateManager::I().Haptic(HapticType::LightImpact);
    UpdateStatus(on);
}

void ButtonVibrate::UpdateStatus() {
    UpdateStatus(GameData::GetIsVibrate());
}

}  // namespace pl
