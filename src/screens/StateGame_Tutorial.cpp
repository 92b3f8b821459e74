// The first-level tutorial bubble: its texts are typed in, erased and retyped as the player
// makes the first match, turns the ball and lets go. Every pending step carries the
// tutorial's tween id, so a new step or the end of the tutorial drops what is still due
// from the one before.
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "screens/StateGame.h"

namespace pl {

namespace {

// Plays the tutorial as timed stages on the tween service. Each stage first kills the shared
// tutorial id, then resizes the bubble and schedules its text. PlayTutorialState1 has to come
// first, since it alone activates the panel. The panel's own fade runs outside the shared id, so a
// change of stage does not cut it short. OnEndTutorial fades the panel out and finishes in
// ResetTutorialPanel, which leaves everything hidden for another start.
constexpr float kTypeSeconds = 0.5f;
constexpr float kEraseSeconds = 0.3f;
constexpr float kResizeSeconds = 0.5f;

}  // namespace

void StateGame::ResetTutorialPanel() {
    // The kills come before the values are reset; a tween still running would write over them on
    // its next frame.
    scene().Tweens().Kill(kTutorialTweenId);
    if (CanvasGroup* panel = TutorialIntruction.Get()) {
        scene().Tweens().Kill(panel->gameObject().Id());
        // PlayTutorialState1 fades in from whatever alpha it finds, so the zero left here gives it
        // a full fade.
        panel->alpha = 0;
        panel->gameObject().SetActive(false);
    }
    if (UiText* text = TutorialText.Get()) text->text.clear();
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) swipe->gameObject().SetActive(false);
}

// An empty text is the way to erase, and it makes no sound. The sound plays at the call itself, so
// a delayed call that is killed stays silent.
void StateGame::TypeTutorialText(const std::string& text, float seconds) {
    UiText* label = TutorialText.Get();
    if (!label) return;
    if (!text.empty()) AudioSystem::I().playEffect("Correct", 1);
    UiTweens::Text(scene().Tweens(), TweenDef{.duration = seconds, .id = kTutorialTweenId}, *label, text);
}

void StateGame::ResizeTutorialBubble(Vec2 size) {
    if (RectTransform* bubble = TutorialDialogBg.Get()) {
        UiTweens::SizeDelta(scene().Tweens(), TweenDef{.duration = kResizeSeconds, .id = kTutorialTweenId}, *bubble,
                            size);
    }
}

// The fade carries the shared id, so the next stage also drops one that is still waiting out its
// delay.
void StateGame::FadeRotateImage(float alpha, float seconds, float delay) {
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = seconds, .delay = delay, .id = kTutorialTweenId},
                       *swipe, alpha);
    }
}

void StateGame::PlayTutorialState1() {
    CanvasGroup* panel = TutorialIntruction.Get();
    if (!panel) return;
    TweenService& tweens = scene().Tweens();
    tweens.Kill(kTutorialTweenId);
    panel->gameObject().SetActive(true);
    // Must precede the resize, which then opens the bubble from zero width.
    if (RectTransform* bubble = TutorialDialogBg.Get()) bubble->sizeDelta.x = 0;
    // The panel's fade-in is not one of the steps: a quick first triple starts the next step
    // while it runs, and the panel must still come in whole.
    tweens.Kill(panel->gameObject().Id());
    UiTweens::Fade(tweens, TweenDef{.duration = kResizeSeconds}, *panel, 1);
    ResizeTutorialBubble(TutorialDialogState1Size);
    tweens.DelayedCall(
        DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = gameObject().Id(), .id = kTutorialTweenId},
        [this] { TypeTutorialText(TutorialState1Content, kTypeSeconds); });
}

// Erasing takes 0.3 seconds, the new text is typed from 0.5 to 1.0, and the swipe picture fades in
// from 0.7 to 1.2.
void StateGame::PlayTutorialState2() {
    TweenService& tweens = scene().Tweens();
    tweens.Kill(kTutorialTweenId);
    ResizeTutorialBubble(TutorialDialogState2Size);
    TypeTutorialText("", kEraseSeconds);
    tweens.DelayedCall(
        DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = gameObject().Id(), .id = kTutorialTweenId},
        [this] { TypeTutorialText(TutorialState2Content, kTypeSeconds); });
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) {
        swipe->gameObject().SetActive(true);
        // Without this the picture would be visible during the 0.7 seconds before its fade begins.
        swipe->alpha = 0;
        FadeRotateImage(1, 0.5f, 0.7f);
    }
}

void StateGame::TutorialOnDrag() {
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) {
        // Kills by the picture's own object, because the shared id would also drop a text that is
        // still due.
        scene().Tweens().Kill(swipe->gameObject().Id());
        FadeRotateImage(0, 0.2f);
    }
}

// Restores only the alpha, so a drag that ends after PlayTutorialState3 has deactivated the
// picture does not bring it back.
void StateGame::TutorialOnEndDrag() {
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) {
        scene().Tweens().Kill(swipe->gameObject().Id());
        FadeRotateImage(1, 0.2f);
    }
}

// "Good job!" is typed from 0.5 to 1.0 seconds and stays until 2.0, when it is erased; the closing
// text follows from 2.5 to 3.0.
void StateGame::PlayTutorialState3() {
    TweenService& tweens = scene().Tweens();
    tweens.Kill(kTutorialTweenId);
    ResizeTutorialBubble(TutorialDialogState3Size);
    TypeTutorialText("", kEraseSeconds);
    if (CanvasGroup* swipe = TutorialRotateImage.Get()) swipe->gameObject().SetActive(false);
    const ObjectId self = gameObject().Id();
    tweens.DelayedCall(DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = self, .id = kTutorialTweenId},
                       [this] { TypeTutorialText("Good job!", kTypeSeconds); });
    tweens.DelayedCall(
        DelayedCallDef{.seconds = 2.0f, .realTime = true, .target = self, .id = kTutorialTweenId}, [this] {
            // The fourth size belongs to the third content, as "Good job!" has already used the
            // third size.
            ResizeTutorialBubble(TutorialDialogState4Size);
            TypeTutorialText("", kEraseSeconds);
            // Scheduled only once the outer call fires, and under the same id, so a kill at either
            // point drops the rest.
            scene().Tweens().DelayedCall(
                DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = gameObject().Id(), .id = kTutorialTweenId},
                [this] { TypeTutorialText(TutorialState3Content, kTypeSeconds); });
        });
}

void StateGame::OnEndTutorial() {
    CanvasGroup* panel = TutorialIntruction.Get();
    if (!panel) return;
    TweenService& tweens = scene().Tweens();
    tweens.Kill(kTutorialTweenId);
    tweens.Kill(panel->gameObject().Id());
    // The reset waits for the fade to finish, so the text does not vanish while the panel is still
    // visible.
    UiTweens::Fade(tweens, TweenDef{.duration = 0.3f, .onComplete = [this] { ResetTutorialPanel(); }}, *panel, 0);
}

}  // namespace pl
