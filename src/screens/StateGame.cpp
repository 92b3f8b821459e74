/*
 * Brings the level's heads-up display in and out, and passes the level's requests on to the home
 * screen, the time-up pop-up and the screen manager. Awake records where the level label and clock
 * rest, and the slides of OnEnter and OnExit work from those anchors. Fades first kill the tweens
 * filed under the same object's id, so a quick exit and re-entry do not leave two fades pulling at
 * one alpha. Widgets are looked up through their Ref at each use, and a missing one is skipped.
 */
#include "screens/StateGame.h"

#include "core/ExtensionMethods.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/LightEffectNoLoop.h"
#include "profile/GameData.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StateTimeUp.h"
#include "services/RemoteConfigMgr.h"

namespace pl {

namespace {

// Length of the slides in; the slides out in OnExit pass durationIn instead.
constexpr float kSlideSeconds = 1.0f;

// The stored level counts from 0, so a stored 3 reads "LEVEL 4".
std::string LevelCaption() {
    return "LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1);
}

}  // namespace

// The anchors must be read before the first slide, because they serve as the resting place from
// then on. If a widget is not set yet, the defaults in the header stay in force.
void StateGame::Awake() {
    for (const Ref<LightEffectNoLoop>& light : LightEffectNoLoops) {
        if (LightEffectNoLoop* l = light.Get()) l->gameObject().SetActive(false);
    }
    if (const RectTransform* label = TransformTextLevel.Get()) {
        TransformTextLevelAnchorMin = label->anchorMin;
        TransformTextLevelAnchorMax = label->anchorMax;
    }
    if (const RectTransform* clock = TransformTimeProgress.Get()) {
        TransformTimeProgressAnchorMin = clock->anchorMin;
        TransformTimeProgressAnchorMax = clock->anchorMax;
    }
    // Invisible and deaf to taps until the fade in OnEnter has finished.
    if (CanvasGroup* boosters = BoosterCanvasGroup.Get()) {
        boosters->alpha = 0;
        boosters->blocksRaycasts = false;
    }
}

void StateGame::OnEnter(bool) {
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* boosters = BoosterCanvasGroup.Get()) {
        tweens.Kill(boosters->gameObject().Id());
        // The callback holds a Ref, not the raw pointer, so it finds null if the group is gone by
        // then. Taps are accepted 0.8 s after entry: 0.5 s delay plus 0.3 s fade.
        Ref<CanvasGroup> group(boosters);
        UiTweens::Fade(tweens,
                       TweenDef{.duration = 0.3f,
                                .delay = 0.5f,
                                .onComplete =
                                    [group] {
                                        if (CanvasGroup* g = group.Get()) g->blocksRaycasts = true;
                                    }},
                       *boosters, 1);
    }
    if (UiText* label = TextLevel.Get()) label->text = LevelCaption();
    if (Image* pause = ImagePause.Get()) {
        tweens.Kill(pause->gameObject().Id());
        pause->SetAlpha(0);
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *pause, 1);
    }
    if (CanvasGroup* combo = ComboCanvasGroup.Get()) {
        combo->alpha = 0;
        tweens.Kill(combo->gameObject().Id());
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f, .delay = 0.7f}, *combo, 1);
    }
    if (RectTransform* label = TransformTextLevel.Get()) {
        ExtensionMethods::Show(*label, eDirection::Left, TransformTextLevelAnchorMin, TransformTextLevelAnchorMax, {},
                               nullptr, Ease::OutCirc, kSlideSeconds, 0);
    }
    if (RectTransform* clock = TransformTimeProgress.Get()) {
        // The first level, stored as 0, runs without a visible clock, and remote config can switch
        // it off everywhere. The other branch puts the panel away at once, whatever an earlier
        // level left on screen.
        if (GameData::GetCurrentLevel() != 0 && RemoteConfigMgr::I().showTime) {
            ExtensionMethods::Show(*clock, eDirection::Top, TransformTimeProgressAnchorMin,
                                   TransformTimeProgressAnchorMax, {}, nullptr, Ease::OutCirc, kSlideSeconds, 0);
        } else {
            ExtensionMethods::HideNoAnim(*clock, eDirection::Top, TransformTimeProgressAnchorMin,
                                         TransformTimeProgressAnchorMax);
        }
    }
    UpdateBoosterUI();
}

void StateGame::OnExit(bool) {
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* boosters = BoosterCanvasGroup.Get()) {
        // Taps stop at once, before the 0.1 s fade, so a fading booster cannot be used.
        boosters->blocksRaycasts = false;
        tweens.Kill(boosters->gameObject().Id());
        UiTweens::Fade(tweens, TweenDef{.duration = 0.1f}, *boosters, 0);
    }
    if (CanvasGroup* combo = ComboCanvasGroup.Get()) {
        tweens.Kill(combo->gameObject().Id());
        UiTweens::Fade(tweens, TweenDef{.duration = 0.1f}, *combo, 0);
    }
    if (Image* pause = ImagePause.Get()) {
        tweens.Kill(pause->gameObject().Id());
        UiTweens::Fade(tweens, TweenDef{.duration = 0.3f}, *pause, 0);
    }
    if (RectTransform* label = TransformTextLevel.Get()) {
        ExtensionMethods::Hide(*label, eDirection::Left, TransformTextLevelAnchorMin, TransformTextLevelAnchorMax, {},
                               Ease::InCirc, nullptr, 0, durationIn);
    }
    // Level 0 is skipped because OnEnter keeps the clock away there. The level is asked of
    // GameManager here, but of GameData in OnEnter.
    if (RectTransform* clock = TransformTimeProgress.Get(); clock && GameManager::I().CurrentLevel() != 0) {
        ExtensionMethods::Hide(*clock, eDirection::Top, TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax,
                               {}, Ease::InCirc, nullptr, 0, durationIn);
    }
}

// Shares the pause button's path, including its refusal while objects spawn or pausing is
// disabled.
void StateGame::OnKeyBack() {
    OnPauseClicked();
}

// The booster locks depend on the same stored level as the caption, so both are refreshed
// together.
void StateGame::UpdateLevelText() {
    if (UiText* label = TextLevel.Get()) label->text = LevelCaption();
    UpdateBoosterUI();
}

// Unlike OnEnter this does not test the level, so a caller can bring the clock in on level 0;
// showTime still has the last word.
void StateGame::ShowTimeProgress() {
    RectTransform* clock = TransformTimeProgress.Get();
    if (!clock || !RemoteConfigMgr::I().showTime) return;
    ExtensionMethods::Show(*clock, eDirection::Top, TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax, {},
                           nullptr, Ease::OutCirc, kSlideSeconds, 0);
}

void StateGame::OnStartNewLevel() {
    ResetTutorialPanel();
    StarCount = 0;
    UpdateStarQuanlityText();
    GameObject* combo = ComboBar.Get();
    if (!combo) return;
    // Levels 0 and 1 play without the combo bar. The reset runs only when the bar is shown and the
    // play scene has filled in the link.
    if (GameManager::I().CurrentLevel() >= 2 && RemoteConfigMgr::I().EnableCombo) {
        combo->SetActive(true);
        if (level.resetCombo) level.resetCombo();
    } else {
        combo->SetActive(false);
    }
}

void StateGame::ShowTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(true);
}

void StateGame::HideTopRightFunctionButton() {
    if (GameObject* group = TRButton.Get()) group->SetActive(false);
}

// ---- What the level asks of the screens around it ----------------------------------------

void StateGame::SetHintInteractable(bool interactable) {
    if (Button* hint = ButtonHint.Get()) hint->interactable = interactable;
}

void StateGame::BackgroundOnPlay() {
    if (StateHome* home = StateManager::I().StateHome.Get()) home->BackgroundOnPlay();
}

// The reason is stored before the pop-up loads, so it is already there when the pop-up opens;
// IsTimeUp reads the same flag back.
void StateGame::OpenTimeUp(bool clockRanOut) {
    StateTimeUp::SetIsTimeUp(clockRanOut);
    StateManager::I().LoadPopup("TimeUp");
}

bool StateGame::IsTimeUp() const { return StateTimeUp::IsTimeUp(); }

void StateGame::LoadPopup(const std::string& name) { StateManager::I().LoadPopup(name); }

bool StateGame::AnyPopupOpen() const { return !StateManager::I().ShowingPopups().empty(); }

void StateGame::EnableShield() { StateManager::I().EnableShield(); }

}  // namespace pl
