/*
 * Projects the ball and each counted object to screen pixels, grows one bounding box around the
 * objects, and divides its sides by the ball's diameter on screen. Both sizes go through the same
 * camera, so the result is a ratio that doesn't depend on the resolution.
 */
#include "gameplay/BallFill.h"

#include <algorithm>
#include <limits>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace pl {

BallFillShare BallFill::Measure(const GameManager& level, const Camera& camera) {
    BallFillShare out;
    const GameObject* root = level.GameParent.Get();
    // Without a root or a positive radius there is nothing to divide by; the result stays all zero
    // with objects at 0.
    if (!root || level.Radius() <= 0) return out;
    const Transform& eye = camera.transform();
    // Steps along the camera's own axes lie across the view, so a turned camera still measures
    // full radii.
    const Vec3 right = eye.Rotation() * Vec3{1, 0, 0}, up = eye.Rotation() * Vec3{0, 1, 0};
    const Vec3 centre = root->transform().Position();
    // Screen pixels per world unit at a point, across and up: the projection of a short
    // step, so perspective is taken into account.
    auto screenOf = [&](Vec3 p) { return Vec2(camera.WorldToScreenPoint(p)); };
    const Vec2 c = screenOf(centre);
    const float ballX = glm::length(screenOf(centre + right * level.Radius()) - c);
    const float ballY = glm::length(screenOf(centre + up * level.Radius()) - c);
    if (ballX <= 0 || ballY <= 0) return out;

    // Starts inverted, so the first object counted replaces all four limits.
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Ref<DragableObject>& r : level.DragableObjects()) {
        const DragableObject* d = r.Get();
        if (!d || !d->gameObject().ActiveInHierarchy() || level.InTray(*d)) continue;
        const Vec3 p = d->transform().Position();
        const Vec3 s = d->transform().LossyScale();
        // A scale of (1, 0.5, 2) gives a half size of 1: the largest axis counts, however the
        // object is turned.
        const float half = 0.5f * std::max({s.x, s.y, s.z});
        const Vec2 at = screenOf(p);
        const float rx = glm::length(screenOf(p + right * half) - at), ry = glm::length(screenOf(p + up * half) - at);
        lo[0] = std::min(lo[0], at.x - rx), hi[0] = std::max(hi[0], at.x + rx);
        lo[1] = std::min(lo[1], at.y - ry), hi[1] = std::max(hi[1], at.y + ry);
        ++out.objects;
    }
    // With nothing counted the limits are still inverted, and their difference would be
    // meaningless.
    if (out.objects == 0) return out;
    // A pile from pixel 240 to 560 in a ball of pixel radius 200 gives 320 / 400 = 0.8.
    out.x = (hi[0] - lo[0]) / (2 * ballX);
    out.y = (hi[1] - lo[1]) / (2 * ballY);
    return out;
}

}  // namespace pl
