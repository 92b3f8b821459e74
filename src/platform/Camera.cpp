/*
 * Converts points between world space, viewport fractions and screen pixels, and builds the
 * matrices for drawing. The screen conversions wrap the viewport ones, adding the offset and size
 * of the camera's rectangle, while the ray does the inverse mapping itself at depth 1. They share
 * the same field of view and aspect as the projection matrix, so a change to one has to be carried
 * to the others or picking drifts away from the picture.
 */
#include "platform/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

Vec2 Camera::PixelSize() const { return scene().ScreenSize() * rect.Size(); }

Vec2 Camera::PixelOrigin() const { return scene().ScreenSize() * rect.Min(); }

float Camera::Aspect() const {
    const Vec2 s = PixelSize();
    // A rectangle without height answers 1 instead of dividing by zero.
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float z = local.z;
    // A point in the camera's own plane has no projection, so it answers the centre and its depth.
    // Behind the camera z is negative and the result is mirrored through the centre; callers must
    // look at z to tell.
    if (std::fabs(z) < 1e-6f) return {0.5f, 0.5f, z};
    const float nx = local.x / (z * tanHalf * Aspect());
    const float ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec2 s = PixelSize(), o = PixelOrigin();
    return {o.x + v.x * s.x, o.y + v.y * s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Transform& t = transform();
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const float depth = viewport.z;
    // At 90 degrees tanHalf is 1, so with aspect 1 the viewport point (1, 0.5) at depth 10 becomes
    // (10, 0, 10) in camera space.
    const Vec3 local{nx * tanHalf * Aspect() * depth, ny * tanHalf * depth, depth};
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 s = PixelSize(), o = PixelOrigin();
    return ViewportToWorldPoint({(screen.x - o.x) / s.x, (screen.y - o.y) / s.y, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec2 s = PixelSize(), o = PixelOrigin();
    const Transform& t = transform();
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float nx = (screen.x - o.x) / s.x * 2 - 1, ny = (screen.y - o.y) / s.y * 2 - 1;
    const Vec3 local = glm::normalize(Vec3{nx * tanHalf * Aspect(), ny * tanHalf, 1});
    return Ray{t.Position(), glm::normalize(t.Rotation() * local)};
}

Mat4 Camera::ViewMatrix() const {
    // Camera space with +Z forward, turned into GL's eye space (looking down -Z) by
    // mirroring Z. The mirror flips triangle winding: renderers treat clockwise as front.
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale does not distort the view.
    const Mat4 cameraToWorld = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(fieldOfView * kDegToRad, Aspect(), nearClip, farClip);
}

}  // namespace pl
