/*
 * Picks the status image's sprite by state; without an image nothing changes.
 */
#include "presentation/ToggleButton.h"

#include "platform/Image.h"

namespace pl {

void ToggleButton::UpdateStatus(bool isOn) {
    if (Image* image = status.Get()) image->sprite = isOn ? onSprite : offSprite;
}

}  // namespace pl
