#pragma once
// Base of every screen and pop-up: a component on the screen's root object, whose name is
// the screen's name. Lifecycle, stated once here: the manager calls Init once at start-up
// and then OnEnter/OnExit every time the screen is shown or left; the same instance is
// entered and left any number of times. Subclasses override the four virtuals and call the
// base version unless their screen says otherwise.
#include <string>

#include "core/ExtensionMethods.h"
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/TweenId.h"

namespace pl {

class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
struct PopupFrame;

class GameState : public Component {
public:
    Ref<RectTransform> moveablePanel;
    Ref<Image> background;
    float durationIn = 0.4f;
    float durationOut = 0.4f;
    Ref<CanvasGroup> _canvasGroup;

    void Init();
    // Takes the pop-up frame's parts: the panel its enter and exit animations scale, the
    // backdrop whose alpha the opening sets, and the fade group.
    void Attach(const PopupFrame& frame);
    virtual void OnEnter(bool isAnim);
    virtual void OnExit(bool isAnim);
    virtual void GoBack();
    virtual void OnKeyBack() {}

    Canvas* GetCanvas() const { return _canvas.Get(); }
    const std::string& Name() const;
    // Whether the canvas is on: the screen is visible and takes touches.
    bool IsShown() const;
    Vec2 HomeAnchorMin() const { return _anchorMin; }
    Vec2 HomeAnchorMax() const { return _anchorMax; }

protected:
    // The fade group of the screens that fade as a whole: alpha at once, or a fade over
    // durationOut in game time.
    void SetGroupAlpha(float alpha);
    void FadeGroupOut();
    // Every tween on the moveable panel stopped, then its home anchors back at once.
    void PanelHome();

    Ref<Canvas> _canvas;
    Vec2 _anchorMin{0, 0}, _anchorMax{1, 1};

private:
    // The group sits on the screen's root, where other tweens may aim too, so its fade is
    // stopped by handle rather than by target.
    TweenId groupFade_;
};

}  // namespace pl
