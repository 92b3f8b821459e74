#include "services/ATTController.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "profile/GameData.h"
#include "services/TrackingManager.h"

namespace pl {

void ATTController::Start() {
    if (Button* b = Background.Get()) b->interactable = false;
}

void ATTController::OnAllowclicked() {
    GameData::SetFlag("ShowATT", true);
    GameData::SetTrackingChoice(GameData::TrackingChoice::Allowed);
    Ref<ATTController> self(this);
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = gameObject().Id()}, [self] {
        if (ATTController* me = self.Get()) {
            if (Button* b = me->Background.Get()) b->interactable = true;
        }
    });
}

void ATTController::OnAskAppNotToTrackClicked() {
    GameData::SetTrackingChoice(GameData::TrackingChoice::Refused);
    OpenGameScene();
}

void ATTController::OnNotNowClicked() {
    OpenGameScene();
    TrackingManager::I().TrackEvent(kNotNowEvent);
}

void ATTController::OnBackgroundClicked() {
    const Button* b = Background.Get();
    if (b && b->interactable) OpenGameScene();
}

void ATTController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !gameObject().ActiveInHierarchy()) return;
    if (TrackingAuthorizationStatus() == Authorised) OpenGameScene();
}

void ATTController::OpenGameScene() {
    if (opened_) return;
    opened_ = true;
    if (openGameScene) openGameScene();
}

}  // namespace pl
