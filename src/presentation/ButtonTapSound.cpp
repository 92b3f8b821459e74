/*
 * Starts the press feedback, testing the vibrate setting itself but leaving the sound setting to
 * playEffect, which tests it.
 */
#include "presentation/ButtonTapSound.h"

#include "presentation/AudioSystem.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"

namespace pl {

void ButtonTapSound::OnPointerDown(const PointerEventData&) {
    if (playSoundByDefault) AudioSystem::I().playEffect("Button2", 1);
    if (GameData::GetIsVibrate() && vibrateByDefault) VibrateManager::I().Haptic(HapticType::LightImpact);
}

}  // namespace pl
