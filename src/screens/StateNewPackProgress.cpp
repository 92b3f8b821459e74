/*
 * Plays a fixed timeline over the pack bar and unlocks the pack while doing so. OnEnter takes the
 * progress step of the last win, shows its start value, and only then unlocks; the bar's animation
 * runs on the saved step alone. The tweens and the final delayed call are all scheduled up front,
 * so their delays have to be kept in step with each other.
 */
#include "screens/StateNewPackProgress.h"

#include <string>

#include "gameplay/GameManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "gameplay/NewPackController.h"
#include "screens/StateManager.h"

namespace pl {

void StateNewPackProgress::OnEnter(bool isAnim) {
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
    GameState::OnEnter(isAnim);

    // Read before the unlock below resets the progress it shows.
    const NewPackController::ProgressStep step = NewPackController::ProgressOfLastWin();
    Image* fill = ProgressImage.Get();
    UiText* text = ProgressText.Get();
    const auto show = [fill, text](float value) {
        if (fill) fill->fillAmount = value;
        if (text) text->text = NewPackController::PercentText(value);
    };
    show(step.from);

    TweenService& tweens = scene().Tweens();
    if (RectTransform* frame = ProgressParent.Get()) {
        frame->sizeDelta = {0, 0};
        // The width stays 0 because the frame's anchors already stretch it across the holder; only
        // the height grows.
        UiTweens::SizeDelta(tweens, TweenDef{.duration = 0.3f}, *frame, Vec2{0, kFrameHeight});
    }
    if (CanvasGroup* bar = ProgressCvg.Get()) {
        bar->alpha = 0;
        // The delay equals the frame's opening time, so the bar appears once the frame is fully
        // open.
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f, .delay = 0.3f}, *bar, 1);
    }

    NewPackController::UnlockPackIfDue(GameManager::I().CurrentLevel(), [](std::string_view packName) {
        GameManager::I().UpDateTempPrefabs(std::string(packName));
    });

    // At normal time scale the fill runs from 1 s to 2 s, which leaves the full bar on view for
    // 0.2 s before the hand-over.
    tweens.Value(TweenDef{.duration = 1, .delay = 1, .target = gameObject().Id()}, step.from, step.to, show);
    tweens.DelayedCall(DelayedCallDef{.seconds = 2.2f, .realTime = true, .target = gameObject().Id()}, [] {
        StateManager& manager = StateManager::I();
        manager.ExitPopUp();
        manager.LoadPopup("NewPack");
    });
}

void StateNewPackProgress::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

}  // namespace pl
