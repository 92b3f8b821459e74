#pragma once
// The UI of a scene: pointer routing to UI elements and the draw list for the renderer.
//
//   1. Order      root canvases by sortingOrder (higher on top), equal orders by scene order
//                 (later on top); inside a canvas, depth first, later siblings on top.
//   2. Routing    RoutePointer, called by the Scene once a frame before the component updates
//   3. Drawing    BuildDrawList, called by the renderer after the frame
//   4. Queries    Raycast, IsVisible, CollectVisible (the driver's state dump and taps)
//
// Routing: when the finger goes down, the top-most raycast target under it (an enabled
// Graphic with raycastTarget, on an active object, under enabled canvases, not below a
// CanvasGroup that lets touches through) takes the touch. The nearest object at or above it
// with a PointerHandler gets OnPointerDown; when the finger lifts that same object gets
// OnPointerUp, and OnPointerClick if the top-most target under the finger then still leads to
// it. A touch that lands on any target is the UI's: Input::PointerOverUi() is true from the
// frame the finger went down through the frame it lifts, so the game world ignores it. A
// target without a handler above it (the input shield) swallows the touch silently.
#include <string>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Rect.h"
#include "platform/Ref.h"
#include "platform/UiDrawItem.h"
#include "platform/UiPartsCache.h"

namespace pl {

class Scene;
class Canvas;
class GameObject;

class UiSystem {
public:
    struct VisibleElement {
        GameObject* object = nullptr;
        Rect screenRect;  // axis-aligned bounds, pixels
        float alpha = 1;  // product of the CanvasGroup alphas above
        bool groupInteractable = true;
        bool touchable = false;  // carries a raycast target that touches can reach
    };

    explicit UiSystem(Scene& scene);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void RoutePointer();

    // Fills `out` (replacing its contents, reusing its storage) with every visible image and
    // text, back to front. Also applies each Button's state tint to its target graphic.
    void BuildDrawList(std::vector<UiDrawItem>& out);

    // The object of the top-most raycast target at a screen point, or null.
    GameObject* Raycast(Vec2 screen);
    // Active, every canvas at and above it enabled, and its rect on the screen.
    bool IsVisible(const GameObject& object) const;
    // Every visible element carrying a graphic or a button that is drawn (alpha above 0) or
    // takes touches, back to front.
    void CollectVisible(std::vector<VisibleElement>& out);

    // The object that received the down of the touch being held, or null.
    GameObject* PressedObject() const { return pressed_.Get(); }

    // Root canvases that are drawn, back to front.
    void SortedRootCanvases(std::vector<Canvas*>& out) const;

    // Called by Canvas as it is enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    void BeginTouch(Vec2 position);
    void EndTouch(Vec2 position);

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> order_;
    UiPartsCache parts_;
    Ref<GameObject> pressed_;
    Vec2 pressPosition_{0, 0};
    bool touchOnUi_ = false;
};

}  // namespace pl
