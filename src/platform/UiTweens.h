#pragma once
// Tweens of UI properties on top of the tween service: anchors, anchored position, size,
// canvas position and paths, fill, colour, alpha and label text.
//
//   UiTweens::AnchorMin(scene.Tweens(), TweenDef{.duration = 1, .ease = Ease::OutCirc, .realTime = true},
//                       levelLabel, home.anchorMin);
//   UiTweens::Fade(scene.Tweens(), TweenDef{.duration = 0.3f, .delay = 0.5f}, boosterGroup, 1);
//
// Every helper makes the element's scene object the tween's target, whatever `def.target`
// said: the tween writes into that object, so it must die with it, and "stop every tween on
// this panel" is scene.Tweens().Kill(panel.gameObject().Id()). Scale and rotation of a UI
// element are its Transform's: use the service's Scale and RotateLocal on it.
#include <string>

#include "platform/TweenDef.h"
#include "platform/TweenId.h"

namespace pl {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TweenService;
class UiText;

class UiTweens {
public:
    static TweenId AnchoredPosition(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end);
    static TweenId AnchorMin(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end);
    static TweenId AnchorMax(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end);
    static TweenId SizeDelta(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end);
    // Only the height (or width) of sizeDelta, so a panel can open without touching the other.
    static TweenId Height(TweenService& tweens, TweenDef def, RectTransform& rect, float end);
    static TweenId Width(TweenService& tweens, TweenDef def, RectTransform& rect, float end);
    // The pivot's position in canvas units (RectTransform::Position), wherever the parent is.
    static TweenId Position(TweenService& tweens, TweenDef def, RectTransform& rect, Vec2 end);
    // The pivot along a path of canvas points, from where it stands; z is ignored and the
    // element is not turned along the path (a UI element turns with its Transform).
    static TweenId PositionPath(TweenService& tweens, TweenDef def, RectTransform& rect, PathDef path);

    static TweenId FillAmount(TweenService& tweens, TweenDef def, Image& image, float end);
    static TweenId ColorTo(TweenService& tweens, TweenDef def, Graphic& graphic, Color end);
    // Only the alpha; a colour set while the fade runs is kept.
    static TweenId Fade(TweenService& tweens, TweenDef def, Graphic& graphic, float endAlpha);
    static TweenId Fade(TweenService& tweens, TweenDef def, CanvasGroup& group, float endAlpha);
    // Types `end` over the label's text (see TweenTextDriver.h).
    static TweenId Text(TweenService& tweens, TweenDef def, UiText& label, std::string end);
};

}  // namespace pl
