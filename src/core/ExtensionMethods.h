#pragma once
// Panel helpers shared by the screens: slide a panel in or out from a side of its parent,
// nudge it, send it home, pop it in or out by scale, fade an image or label, and set alpha
// or colour alone. Plus the shuffle over the scene's one random source.
//
// Slides work on anchors. The offset of a direction is one whole parent size in anchor
// units (Left (-1, 0), Right (1, 0), Top (0, 1), Bottom (0, -1)), so a panel shifted by
// it lies just outside its parent on that side whatever the screen's size.
//
// Every tween here runs in real time: panels keep moving while the game's time scale is 0
// (a rewarded video, a paused level). Each helper stops the tweens on the panel's object
// where it says so, which includes scale tweens there.
#include <memory>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Assert.h"
#include "platform/Easing.h"
#include "platform/MathTypes.h"
#include "platform/Scene.h"
#include "platform/TweenDef.h"

namespace pl {

class Graphic;
class RectTransform;

enum class eDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class ExtensionMethods {
public:
    using Curve = std::shared_ptr<const AnimationCurve>;

    // Scale tweens of ShowByScale / HideByScale last two frames at 15 fps.
    static constexpr float kScaleDuration = 0.13333334f;
    static constexpr float kFadeDuration = 0.4f;

    static Vec2 DirectionOffset(eDirection direction);

    // Activates the panel at scale 1, puts it just outside its parent on `direction`'s side
    // and slides its anchors to posMin/posMax. `callback` runs when the anchorMax tween ends.
    // `curve`, when given, shapes the slide instead of `ease`.
    static void Show(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, TweenCallback callback = {},
                     Curve curve = nullptr, Ease ease = kDefaultEase, float duration = 0.5f, float delay = 0);
    // Puts the panel on posMin/posMax and slides it out toward `direction`; it stays active.
    // `callback` runs when the anchorMin tween ends. Mind the order: delay before duration.
    static void Hide(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, TweenCallback callback = {},
                     Ease ease = kDefaultEase, Curve curve = nullptr, float delay = 0, float duration = 0.5f);
    // Parks the panel just outside its parent at once.
    static void HideNoAnim(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax);
    // Slides the anchors to posMin/posMax moved by `off` toward `direction`.
    static void MoveAlitte(RectTransform& rect, eDirection direction, Vec2 posMin, Vec2 posMax, float duration,
                           Ease ease, float off, Curve curve = nullptr);
    static void GoBack(RectTransform& rect, Vec2 posMin, Vec2 posMax, float duration, Ease ease);

    static void ShowByScale(RectTransform& rect, float delay = 0);
    // Shrinks to nothing, then deactivates the panel's object.
    static void HideByScale(RectTransform& rect, float delay = 0);
    // Activates, then fades in from alpha 0.
    static void ShowByFade(Graphic& graphic, float delay = 0);
    // Fades out from alpha 1, then deactivates the object.
    static void HideByFade(Graphic& graphic, float delay = 0);

    static void SetAlpha(Graphic& graphic, float alpha);
    static void SetColorWithOutAlpha(Graphic& graphic, const Color& color);

    // In place, with the current scene's random source: for n from the count down to 2,
    // k uniform in [0, n), items k and n-1 swapped. One source per scene keeps a seeded run
    // repeatable.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Scene* scene = Scene::Current();
        PL_ASSERT(scene != nullptr && "Shuffle needs a current scene: create a pl::Scene first.");
        scene->Rng().Shuffle(list);
    }
};

}  // namespace pl
