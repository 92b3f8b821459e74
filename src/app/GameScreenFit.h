#pragma once
// Fits the play screen's world parts and the widgets beside them to the screen's shape,
// at start and again whenever the screen changes size (a resized window, fullscreen):
// - the tray keeps its height on screen and shrinks, never grows, to fit the width with a
//   margin, so all seven slots show on a 20:9 phone;
// - the Hint and Freeze buttons sit below the tray where there is room for them, and
//   beside it where there is not (landscape), so they never cover a slot.
// The ball's size is the level's own rule, fixed when the level controller sets the scene.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class Camera;
class Canvas;
class RectTransform;
class GameObject;

struct GameScreenFitDef {
    Ref<Camera> camera;
    Ref<GameObject> tray;  // the tray's root: the slots are its children
    Ref<RectTransform> hint, freeze;
    Ref<Canvas> canvas;   // the game screen's canvas, whose scale the buttons are laid out in
    // The camera's world rotation during play: the home screen looks elsewhere, and the
    // layout is for what the player sees in a level.
    Quat playRotation{1, 0, 0, 0};
    float trayScreenY = 0.215f;
    float trayDepth = 12.6f;
    // The tray's full width in its own units (seven slots one unit apart, and its rim).
    float trayWidth = 7.4f;
    // How far the objects in the tray stand above it, in tray units: what must stay clear.
    float trayHeadroom = 1.0f;
};

class GameScreenFit : public Component {
public:
    explicit GameScreenFit(GameScreenFitDef def) : def_(def) {}

    // Lays everything out for the screen as it is now.
    void Fit();
    // The tray's rectangle on screen in pixels (origin bottom-left), with the room its
    // objects take above it.
    struct PixelRect {
        Vec2 min{0}, max{0};
    };
    PixelRect TrayOnScreen() const;

    // Share of the screen's width the tray may take.
    static constexpr float kTrayWidthShare = 0.94f;

protected:
    void Update() override;

private:
    void FitTray();
    void PlaceBoosters();

    GameScreenFitDef def_;
    Vec2 fittedFor_{0, 0};
};

}  // namespace pl
