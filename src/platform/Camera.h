#pragma once
// Perspective camera and its projections, shared by the window and headless runs (the
// driver's taps and the game's raycasts go through the same math as the picture).
//
// Conventions: the world is left-handed as the game's data expects: +X right, +Y up, +Z
// forward. A camera looks along its transform's +Z with +Y up; a rotation of (55, 0, 0)
// degrees pitches it down. Screen points are pixels with the origin at the bottom-left;
// the z of a screen point is the depth along the camera's forward axis.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Rect.h"

namespace pl {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.55f, 0.78f, 0.95f, 1};
    // Where on the screen the picture goes, in fractions of the screen: lower-left corner and
    // size. Every projection below maps onto this rectangle, so a tap on a small view still
    // finds what it shows.
    Rect rect{0, 0, 1, 1};
    // Drawn after the UI, over it, inside `rect` only: a 3D view that belongs to a pop-up.
    // It keeps what is under it (no background) and sees only what lies in front of it, so
    // give it a corner of the world of its own. The scene's main camera is the first camera
    // switched on without this flag.
    bool overUi = false;

    // Pixel size of the camera's rectangle on the scene's screen, and where it starts.
    Vec2 PixelSize() const;
    Vec2 PixelOrigin() const;
    float Aspect() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    // Matrices for a GL-style renderer (clip space, z in [-1, 1]).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
};

}  // namespace pl
