#include "platform/MathTypes.h"

#include <cmath>

namespace pl {

Quat EulerDegrees(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 ToEulerDegrees(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of qy*qx*qz; element m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // For R = Ry*Rx*Rz: R[1][2] (row 2? glm is column-major) -> use row/col explicitly.
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = -at(1, 2);
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: pitch is +-90 degrees; fold roll into yaw.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    // Our objects face +Z, as the camera convention of the game expects.
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{1, 0, 0}, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace pl
