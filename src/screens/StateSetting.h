#pragma once
// The "Setting" pop-up from the home screen: the sound and haptics switches. It always
// opens and closes with its animation.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class ButtonSound;
class ButtonVibrate;
class Image;
class Scene;

class StateSetting : public GameState {
public:
    Ref<Image> Sound, Vibrate;
    Ref<ButtonSound> SoundSwitch;
    Ref<ButtonVibrate> VibrateSwitch;

    static StateSetting& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnCloseClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void UpdateFunctionButton();
};

}  // namespace pl
