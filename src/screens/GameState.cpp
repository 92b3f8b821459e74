/*
 * Moves a screen or pop-up in and out by scaling its panel, and hides it by switching its canvas
 * off. Attach hands over the panel, backdrop and fade group; Init then finds the canvas and stores
 * the panel's anchors as its home, which the later calls return to. Panel tweens are stopped
 * through the panel's object id, the group fade through its own handle.
 */
#include "screens/GameState.h"

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

constexpr float kPanelStartScale = 0.9f;
constexpr float kBackgroundAlpha = 0.98f;
constexpr float kGoBackDuration = 0.3f;

}  // namespace

const std::string& GameState::Name() const {
    return gameObject().Name();
}

bool GameState::IsShown() const {
    const Canvas* canvas = _canvas.Get();
    return canvas && canvas->Enabled();
}

// The panel has to be set before this runs: without one the home anchors stay at 0,0 to 1,1, and a
// later reset would stretch the panel over its whole parent.
void GameState::Init() {
    _canvas = gameObject().GetComponent<Canvas>();
    PL_ASSERT(_canvas && "A screen needs a Canvas on its root object: build it with its BuildLayout.");
    if (const RectTransform* panel = moveablePanel.Get()) {
        _anchorMin = panel->anchorMin;
        _anchorMax = panel->anchorMax;
    }
}

void GameState::PanelHome() {
    if (RectTransform* panel = moveablePanel.Get()) {
        scene().Tweens().Kill(panel->gameObject().Id());
        panel->SetAnchors(_anchorMin, _anchorMax);
    }
}

void GameState::OnEnter(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!isAnim) {
        if (panel) panel->SetAnchors(_anchorMin, _anchorMax);
        return;
    }
    if (Image* image = background.Get()) ExtensionMethods::SetAlpha(*image, kBackgroundAlpha);
    if (!panel) return;
    TweenService& tweens = scene().Tweens();
    // An exit tween left running would go on shrinking the panel and then switch off the canvas of
    // the screen just entered.
    tweens.Kill(panel->gameObject().Id());
    panel->transform().SetLocalScale(kPanelStartScale);
    tweens.Scale(TweenDef{.duration = durationIn}, panel->transform(), 1.0f);
}

void GameState::OnExit(bool isAnim) {
    RectTransform* panel = moveablePanel.Get();
    if (!isAnim) {
        if (panel) panel->SetAnchors(_anchorMin, _anchorMax);
        return;
    }
    // The callback runs when the tween ends, so it holds a Ref and checks it then. The unanimated
    // path above returns with the canvas untouched.
    Ref<Canvas> canvas = _canvas;
    auto hide = [canvas] {
        if (Canvas* c = canvas.Get()) c->SetEnabled(false);
    };
    if (!panel) {
        hide();
        return;
    }
    TweenService& tweens = scene().Tweens();
    tweens.Kill(panel->gameObject().Id());
    tweens.Scale(TweenDef{.duration = durationOut, .onComplete = hide}, panel->transform(), kPanelStartScale);
}

void GameState::GoBack() {
    if (RectTransform* panel = moveablePanel.Get()) {
        ExtensionMethods::GoBack(*panel, _anchorMin, _anchorMax, kGoBackDuration, Ease::OutBack);
    }
}

void GameState::SetGroupAlpha(float alpha) {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        // A fade still running would overwrite this alpha on its next step.
        scene().Tweens().Kill(groupFade_);
        group->alpha = alpha;
    }
}

void GameState::FadeGroupOut() {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        scene().Tweens().Kill(groupFade_);
        groupFade_ = UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
}

void GameState::Attach(const PopupFrame& frame) {
    moveablePanel = frame.panel;
    background = frame.background;
    _canvasGroup = frame.group;
}

}  // namespace pl
