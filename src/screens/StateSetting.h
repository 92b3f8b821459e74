#pragma once
// The "Setting" pop-up over the home screen: the sound and haptics switches, a feedback
// mail, rating and the leaderboard. The back key does nothing here.
#include <string>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class GameObject;
class Image;
class RectTransform;
class UiText;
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
    // The leaderboard player's name and its editor: a key pad over the panel, since a
    // phone-shaped screen has no keyboard of its own.
    Ref<GameObject> PlayerRow;
    Ref<UiText> PlayerName;
    Ref<GameObject> NameEditor;
    Ref<UiText> NameDraft;
    static constexpr const char* kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    static constexpr const char* kMailSubject = "Pebble Loft - Feedback";

    // Builds "Setting" with its canvas (above the screens) and every widget, wired.
    static StateSetting& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    // Only closes the name editor; the pop-up itself stays.
    void OnKeyBack() override;

    void OnCloseClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void OnMailUsClicked();
    void OnRatingClicked();
    void OnLeaderboardClicked();
    void UpdateFunctionButton();
    void UpdatePlayerName();
    void OnEditNameClicked();
    void OnNameKeyClicked(char key);
    void OnNameSpaceClicked();
    void OnNameDeleteClicked();
    // Renames the player through the games service; a name it refuses keeps the editor open.
    void OnNameOkClicked();
    void OnNameCancelClicked();
    const std::string& Draft() const { return draft_; }
    void SendEmail();

    // The whole mailto: link SendEmail opens, from the app's environment and the profile.
    static std::string FeedbackMailUrl();

private:
    void ShowDraft();
    std::string draft_;
};

}  // namespace pl
