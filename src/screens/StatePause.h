#pragma once
// The "Pause" pop-up over a level: resume, leave for home, restart, and the sound and
// haptics switches. The back key here leaves the level for home, like its home button.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class ButtonSound;
class ButtonVibrate;
class Image;
class Scene;

class StatePause : public GameState {
public:
    Ref<Image> Sound, Vibrate;
    Ref<ButtonSound> SoundSwitch;
    Ref<ButtonVibrate> VibrateSwitch;

    static StatePause& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnKeyBack() override { OnHomeClicked(); }

    void OnCloseClicked();
    void OnHomeClicked();
    void OnRestartClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void UpdateFunctionButton();
};

}  // namespace pl
