#include "screens/StateTimeUp.h"

#include "platform/Assert.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

StateTimeUp::Shared& StateTimeUp::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the time-up flag lives in the scene.");
    return scene->PlainSingleton<Shared>();
}

bool StateTimeUp::IsTimeUp() {
    return SharedState().isTimeUp;
}
void StateTimeUp::SetIsTimeUp(bool value) {
    SharedState().isTimeUp = value;
}

void StateTimeUp::UpdateCoinText() {
    if (UiText* coins = CoinValue.Get()) coins->text = std::to_string(GameData::GetGem());
}

void StateTimeUp::SetDeclineTouchable(bool on) {
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

void StateTimeUp::OnEnter(bool isAnim) {
    if (RectTransform* sad = SadStarparent.Get()) {
        scene().Tweens().Kill(sad->gameObject().Id());
        sad->sizeDelta.y = 0;
    }
    if (GameObject* content = SadStarContent.Get()) content->SetActive(false);
    const bool timeUp = IsTimeUp();
    if (GameObject* part = TimeUpPart.Get()) part->SetActive(timeUp);
    if (GameObject* part = NoMovePart.Get()) part->SetActive(!timeUp);
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);

    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        tweens.Kill(group->gameObject().Id());
        group->alpha = 0;
        SetDeclineTouchable(false);
        Ref<CanvasGroup> ref(group);
        tweens.DelayedCall(
            DelayedCallDef{.seconds = kDeclineDelay, .realTime = true, .target = group->gameObject().Id()},
            [this, ref] {
                SetDeclineTouchable(true);
                if (CanvasGroup* g = ref.Get()) {
                    UiTweens::Fade(scene().Tweens(), TweenDef{.duration = 0.3f}, *g, 1);
                }
            });
    }
    UpdateCoinText();
}

void StateTimeUp::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateTimeUp::OnNoThanksClicked() {
    RectTransform* sad = SadStarparent.Get();
    const StateGame* game = StateManager::I().StateGame.Get();
    const int stars = game ? game->StarCount : 0;
    if (!sad || sad->sizeDelta.y != 0 || stars <= 0) {
        StateManager::I().ExitPopUp();
        StateManager::I().LoadPopup("Fail");
        return;
    }
    AudioSystem::I().playEffect("GameOver", 1);
    if (UiText* quantity = SadStarQuantity.Get()) quantity->text = std::to_string(stars);
    if (UiText* lost = SadStarLost.Get()) lost->text = stars == 1 ? "star lost" : "stars lost";
    if (GameObject* content = SadStarContent.Get()) content->SetActive(true);
    TweenService& tweens = scene().Tweens();
    UiTweens::Height(tweens, TweenDef{.duration = 0.3f, .ease = Ease::OutBack}, *sad, SadStarParentHeight);
    // One press to see what is lost, a second one to lose it: not both in one double tap.
    SetDeclineTouchable(false);
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = group->gameObject().Id()},
                           [this] { SetDeclineTouchable(true); });
    }
}

}  // namespace pl
