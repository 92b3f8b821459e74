#include "gameplay/ComboBar.h"

#include <cmath>
#include <memory>
#include <string>

#include "gameplay/GameManager.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

namespace pl {

namespace {

TweenService& CurrentTweens() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before pausing or resuming the combo bar.");
    return scene->Tweens();
}

bool AnyPopupOpen() { return GameManager::Exists() && GameManager::I().Screens().AnyPopupOpen(); }

// Appended rather than concatenated: GCC 12 at -O3 warns falsely about "X" + to_string.
std::string Label(int index) { return std::string("X").append(std::to_string(index)); }

}  // namespace

float ComboBar::DrainTime(int index) {
    // Each step up takes a second off until X5, then half a second, down to 3.5 s.
    static constexpr float kByIndex[] = {10, 10, 9, 8, 7, 6, 5.5f, 5, 4.5f, 4};
    if (index < 1) return kByIndex[1];
    if (index >= 10) return 3.5f;
    return kByIndex[index];
}

void ComboBar::ShowIndex(int index) {
    if (UiText* text = ComboText.Get()) text->text = Label(index);
}

void ComboBar::ResetCombo() {
    scene().Tweens().Kill(ComboBarTweenID);
    if (Image* fill = ComboBackground.Get()) fill->fillAmount = 0;
    comboIndex = 1;
    ShowIndex(comboIndex);
}

void ComboBar::IncreaseCombo() {
    comboIndex += 1;
    ShowIndex(comboIndex);

    TweenService& tweens = scene().Tweens();
    tweens.Kill(ComboBarTweenID);
    tweens.Kill(ComboBarDelayTweenID);

    if (UiText* text = ComboText.Get()) {
        text->transform().SetLocalScale(1.3f);
        tweens.Scale(TweenDef{.duration = 0.1f, .id = ComboBarTweenID}, text->transform(), 1.0f);
    }
    if (Image* fill = ComboBackground.Get()) {
        const ObjectId target = fill->gameObject().Id();
        auto get = [fill] { return fill->fillAmount; };
        auto set = [fill](const float& v) { fill->fillAmount = v; };
        tweens.To(TweenDef{.duration = 0.1f, .target = target, .id = ComboBarTweenID}, get, set, 1.0f);
        tweens.To(TweenDef{.duration = DrainTime(comboIndex),
                           .delay = 0.1f,
                           .ease = Ease::Linear,
                           .target = target,
                           .id = ComboBarTweenID,
                           .onComplete = [self = Ref<ComboBar>(this)] {
                               if (ComboBar* bar = self.Get()) bar->ResetCombo();
                           }},
                  get, set, 0.0f);
    }
    // A match made behind a pop-up (a rewarded video, the time-up offer) still counts, but
    // the bar must not drain while the player cannot play.
    if (AnyPopupOpen()) tweens.Pause(ComboBarTweenID);
}

void ComboBar::OnLevelComplete() {
    TweenService& tweens = scene().Tweens();
    tweens.Kill(ComboBarDelayTweenID);
    tweens.Kill(ComboBarTweenID);
    // These two carry no id: a pause of the bar at the level's end must not freeze them.
    if (Image* fill = ComboBackground.Get()) {
        tweens.To(TweenDef{.duration = 0.3f, .delay = 0.3f, .ease = Ease::Linear, .target = fill->gameObject().Id()},
                  [fill] { return fill->fillAmount; }, [fill](const float& v) { fill->fillAmount = v; }, 0.0f);
    }
    if (UiText* text = ComboText.Get()) {
        // The label counts down in whole numbers; comboIndex itself keeps its value until
        // the next level resets it.
        auto shown = std::make_shared<float>(float(comboIndex));
        tweens.To(TweenDef{.duration = 0.3f, .delay = 0.3f, .ease = Ease::Linear, .target = text->gameObject().Id()},
                  [shown] { return *shown; },
                  [shown, text](const float& v) {
                      *shown = v;
                      text->text = Label(int(std::lround(v)));
                  },
                  1.0f);
    }
}

void ComboBar::PauseComboBar() { CurrentTweens().Pause(ComboBarTweenID); }

void ComboBar::ResumeCombo() {
    TweenService& tweens = CurrentTweens();
    tweens.Kill(ComboBarDelayTweenID);
    tweens.Play(ComboBarTweenID);
}

void ComboBar::ResumeComboBarWithDelay() {
    TweenService& tweens = CurrentTweens();
    tweens.DelayedCall(DelayedCallDef{.seconds = 3.0f, .realTime = true, .id = ComboBarDelayTweenID}, [] {
        // Another pop-up may have opened during the wait (a second time-up, a shop); the
        // bar stays paused until that one's own resume.
        if (!AnyPopupOpen()) CurrentTweens().Play(ComboBarTweenID);
    });
}

}  // namespace pl
