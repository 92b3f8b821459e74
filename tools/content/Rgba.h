#pragma once
// 8-bit colour of a mesh vertex, and the few colour operations the models use.
#include <algorithm>
#include <cstdint>

namespace pl::content {

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// 0xRRGGBB as written in a paint program.
constexpr Rgba Hex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

inline uint8_t ClampByte(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Multiplies the colour channels; factors above 1 lighten.
inline Rgba Shade(Rgba c, float f) {
    return {ClampByte(c.r * f), ClampByte(c.g * f), ClampByte(c.b * f), c.a};
}

inline Rgba Mix(Rgba x, Rgba y, float t) {
    return {ClampByte(x.r + (y.r - x.r) * t), ClampByte(x.g + (y.g - x.g) * t),
            ClampByte(x.b + (y.b - x.b) * t), ClampByte(x.a + (y.a - x.a) * t)};
}

}  // namespace pl::content
