#pragma once
// Base of every screen and pop-up: a component on the screen's root object, whose name is
// the screen's name. Lifecycle, stated once here: the manager calls Init once at start-up
// and then OnEnter/OnExit every time the screen is shown or left; the same instance is
// entered and left any number of times. Subclasses override the four virtuals and call the
// base version unless their screen says otherwise.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class Canvas;
class CanvasGroup;
class Image;
class RectTransform;

enum class eDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class GameState : public Component {
public:
    Ref<RectTransform> moveablePanel;
    Ref<Image> background;
    float durationIn = 0.4f;
    float durationOut = 0.4f;
    Ref<CanvasGroup> _canvasGroup;

    void Init();
    virtual void OnEnter(bool isAnim);
    virtual void OnExit(bool isAnim);
    virtual void GoBack();
    virtual void OnKeyBack() {}

    Canvas* GetCanvas() const { return _canvas.Get(); }
    const std::string& Name() const;

protected:
    Ref<Canvas> _canvas;
    Vec2 _anchorMin{0, 0}, _anchorMax{1, 1};
};

}  // namespace pl
