/*
 * Flips the profile's sound flag on a click and updates the switch to match.
 */
#include "presentation/ButtonSound.h"

#include "profile/GameData.h"

namespace pl {

void ButtonSound::OnClicked() {
    const bool on = !GameData::GetIsSound();
    GameData::SetIsSound(on);
    UpdateStatus(on);
}

void ButtonSound::UpdateStatus() {
    UpdateStatus(GameData::GetIsSound());
}

}  // namespace pl
