#pragma once
// The "Setting" pop-up over the home screen: the sound and haptics switches, a feedback
// mail, rating and the leaderboard. The back key does nothing here.
#include <string>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Image;
class RectTransform;
class Scene;

class StateSetting : public GameState {
public:
    Ref<Image> Sound, Vibrate;
    std::string SoundOn = "icon_sound_on";
    std::string SoundOff = "icon_sound_off";
    std::string VibrateOn = "icon_vibrate_on";
    std::string VibrateOff = "icon_vibrate_off";
    // The panel, and the size and position it takes when the pop-up is created.
    Ref<RectTransform> Background;
    Vec2 NotFullSize{860, 1120};
    Vec2 NotFullPos{0, 0};

    static constexpr const char* kMailSubject = "Pebble Loft - Feedback";

    // Builds "Setting" with its canvas (above the screens) and every widget, wired.
    static StateSetting& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override {}

    void OnCloseClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void OnMailUsClicked();
    void OnRatingClicked();
    void OnLeaderboardClicked();
    void UpdateFunctionButton();
    void SendEmail();

    // The whole mailto: link SendEmail opens, from the app's environment and the profile.
    static std::string FeedbackMailUrl();
};

}  // namespace pl
