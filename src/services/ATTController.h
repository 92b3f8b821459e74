#pragma once
// The tracking-permission pre-prompt: a screen that explains why the game asks before it
// tracks, with four answers, and leads on to the game.
//
//   Allow                 "ShowATT" := 1 and tracking allowed; 0.3 s of real time later
//                         the full-screen Background becomes tappable, and a tap on it
//                         opens the game
//   Ask app not to track  tracking refused (analytics then sends and keeps nothing); the
//                         game opens
//   Not now               the game opens and "NotNowATTClicked" is reported; the prompt
//                         asks again at the next start
//   Go to settings        nothing
// Regaining focus while shown opens the game if the system reports tracking authorised;
// a desktop has no such permission, so its status always reads "not determined" (0) and
// the system's own dialog never shows.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class Button;

class ATTController : public Component {
public:
    static constexpr const char* kNotNowEvent = "NotNowATTClicked";
    // The platform's tracking-permission statuses.
    enum Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorised = 3 };
    static Status TrackingAuthorizationStatus() { return NotDetermined; }

    Ref<GameObject> AskingShowNativePart;
    Ref<Button> Background;
    // Leads on to the game; runs at most once.
    std::function<void()> openGameScene;

    void OnAllowclicked();
    void OnAskAppNotToTrackClicked();
    void OnNotNowClicked();
    void OnGoToSettingClicked() {}
    void OnBackgroundClicked();
    void OnApplicationFocus(bool hasFocus);

    bool Opened() const { return opened_; }

protected:
    // The Background is not interactable at first (the layout sets it after creation).
    void Start() override;

private:
    void OpenGameScene();
    bool opened_ = false;
};

}  // namespace pl
