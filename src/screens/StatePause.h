#pragma once
// The "Pause" pop-up over a level: resume, leave for home, restart, the sound and haptics
// switches, rating and the leaderboard. The back key leaves for home, like the home button.
#include <string>

#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Image;
class Scene;

class StatePause : public GameState {
public:
    Ref<Image> Sound, Vibrate;
    std::string SoundOn = "icon_sound_on";
    std::string SoundOff = "icon_sound_off";
    std::string VibrateOn = "icon_vibrate_on";
    std::string VibrateOff = "icon_vibrate_off";

    // Builds "Pause" with its canvas (above the screens) and every widget, wired.
    static StatePause& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override;

    void OnCloseClicked();
    void OnHomeClicked();
    void OnRestartClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void OnRatingClicked();
    void OnLeaderboardClicked();
    void UpdateFunctionButton();
};

}  // namespace pl
