#include "gameplay/ClockController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "presentation/AudioSystem.h"

namespace pl {

namespace {

// The freeze overlay's alpha is faded through its colour; stopping it first keeps two
// fades from fighting over it.
void FadeOverlay(Image* overlay, float to, TweenService& tweens) {
    if (!overlay) return;
    tweens.Fade(TweenDef{.duration = 0.3f, .target = overlay->gameObject().Id()}, [overlay] { return overlay->color; },
                [overlay](const Color& c) { overlay->color = c; }, to);
}

void ClearOverlay(Image* overlay, TweenService& tweens) {
    if (!overlay) return;
    tweens.Kill(overlay->gameObject().Id());
    overlay->SetAlpha(0);
}

void RefreshBoosterButtons() {
    GameManager::I().Screens().UpdateBoosterUI();
}

}  // namespace

long long ClockController::WholeSeconds(float seconds) {
    // Whole milliseconds first, then whole seconds: 4.9996 s reads 00:05, 4.9994 s 00:04.
    return std::llround(std::fabs(double(seconds)) * 1000.0) / 1000;
}

std::string ClockController::FormatTime(float seconds) {
    const long long total = WholeSeconds(seconds);
    const int minutes = int((total / 60) % 60);  // hours are not shown
    const int secs = int(total % 60);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

void ClockController::WriteLabel(float seconds) {
    labelSeconds_ = WholeSeconds(seconds);
    label_ = FormatTime(seconds);
    if (UiText* text = TimeText.Get()) text->text = label_;
}

void ClockController::Init(float current, float max) {
    isFreeze = false;
    ClearOverlay(FreezeImage.Get(), scene().Tweens());
    RefreshBoosterButtons();
    isTimeUp = false;
    remainTime = current;
    maxTime = max;
    WriteLabel(current);
}

void ClockController::_Update(float deltaTime) {
    if (isAddingTime) return;
    if (isFreeze) {
        // Only ticked time counts, so a pause during a Freeze does not use it up.
        freezeTimeCounter += deltaTime;
        if (freezeTimeCounter > 10.0f) EndFreeze();
        return;
    }
    remainTime = std::max(remainTime - deltaTime, 0.0f);
    // The label shows whole seconds: it is written again only when that second changes.
    if (WholeSeconds(remainTime) != labelSeconds_) {
        const std::string before = label_;
        WriteLabel(remainTime);
        if (label_ != before && remainTime > 0 && remainTime < 6) AudioSystem::I().playEffect("Clock", 1);
    }
    if (remainTime == 0) OnTimeUp();
}

void ClockController::_Reset() { WriteLabel(0); }

void ClockController::PrepareAddTime() { isAddingTime = true; }

void ClockController::AddTime(float amount) {
    // The clock is held (PrepareAddTime) while the bonus flies in; the rise itself writes
    // the label without the tick sound, and releasing the hold is the tween's last act.
    Ref<ClockController> self(this);
    scene().Tweens().To(
        TweenDef{.duration = 1.0f,
                 .target = gameObject().Id(),
                 .onUpdate = [self] {
                     if (ClockController* c = self.Get()) c->WriteLabel(c->remainTime);
                 },
                 .onComplete = [self] {
                     if (ClockController* c = self.Get()) c->isAddingTime = false;
                 }},
        [this] { return remainTime; }, [this](const float& v) { remainTime = v; }, remainTime + amount);
}

void ClockController::StartFreeze() {
    if (Button* button = Freeze.Get()) button->interactable = false;
    AudioSystem::I().playEffect("activate_bonus", 0.8f);
    if (Image* overlay = FreezeImage.Get()) {
        scene().Tweens().Kill(overlay->gameObject().Id());
        overlay->SetAlpha(0);
        FadeOverlay(overlay, 1, scene().Tweens());
    }
    isFreeze = true;
    freezeTimeCounter = 0;
}

void ClockController::EndFreeze() {
    isFreeze = false;
    RefreshBoosterButtons();
    if (Image* overlay = FreezeImage.Get()) {
        scene().Tweens().Kill(overlay->gameObject().Id());
        FadeOverlay(overlay, 0, scene().Tweens());
    }
}

void ClockController::OnTimeUp() {
    isTimeUp = true;
    GameManager::I().ClearSaveGame();
    GameManager::I().Screens().OpenTimeUp(true);
    GameManager::I().OnTimeUp();
}

void ClockController::OnClear() { StartRoutine(ClearRoutine()); }

Routine ClockController::ClearRoutine() {
    isFreeze = false;
    ClearOverlay(FreezeImage.Get(), scene().Tweens());
    int group = 0;
    co_await WaitSeconds{0.5f};
    // One star for every started 30 s: the group counter fires at 30 and at the end.
    while (remainTime > 0) {
        remainTime -= 10;
        group += 10;
        WriteLabel(remainTime);
        if (group == 30 || remainTime <= 0) {
            group = 0;
            GameManager::I().Screens().AddStarOnClear();
        }
        co_await WaitRealSeconds{0.01f};
    }
    co_await WaitRealSeconds{0.01f};
    remainTime = 0;
    WriteLabel(0);
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = gameObject().Id()},
                                 [] { GameManager::I().AfterClockAddStar(); });
}

}  // namespace pl
