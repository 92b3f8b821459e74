#pragma once
// Vector, quaternion and colour types shared by the whole engine, with the Euler-degree
// convention the game code uses: Z first, then X, then Y (extrinsic), i.e. q = qy * qx * qz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), Z then X then Y.
Quat EulerDegrees(const Vec3& degrees);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3{x, y, z}); }
// Inverse of EulerDegrees; each angle in [0, 360).
Vec3 ToEulerDegrees(const Quat& q);

Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});

}  // namespace pl
