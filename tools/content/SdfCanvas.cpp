/*
 * Rasterises distance shapes into an image that holds premultiplied colour. Fill, Soft and Set
 * differ in the coverage function they hand to Draw, which walks the picture in tiles and samples
 * the shape per pixel only where an edge may pass.
 */
#include "content/SdfCanvas.h"

#include <algorithm>
#include <cmath>

namespace pl::content {

namespace {
constexpr int kTile = 8;
// Distance from a tile's centre to its corner pixels' centres, plus half a pixel.
constexpr float kTileReach = float(kTile) * 0.5f * 1.41421356f + 0.5f;

Vec4 Straight(Rgba c) { return Vec4{c.r, c.g, c.b, c.a} / 255.0f; }
}  // namespace

template <class Coverage>
void SdfCanvas::Draw(const Sdf& shape, float reach, const Paint& paint, float opacity, bool replace,
                      Coverage coverage) {
    const Vec4 c0 = Straight(paint.from), c1 = Straight(paint.to);
    const Vec2 axis = paint.b - paint.a;
    const float axis2 = glm::dot(axis, axis);
    for (int ty = 0; ty < image_.Height(); ty += kTile) {
        for (int tx = 0; tx < image_.Width(); tx += kTile) {
            // The distance is a lower bound, so a tile whose centre is further out than
            // its own reach holds no pixel of the shape.
            const Vec2 centre{float(tx) + kTile * 0.5f, float(ty) + kTile * 0.5f};
            const float dc = shape(centre);
            if (dc > kTileReach + reach) continue;
            // Deep inside, coverage is 1 throughout, so the shape is not sampled per pixel.
            const bool full = dc < -(kTileReach + reach);
            for (int y = ty; y < std::min(ty + kTile, image_.Height()); ++y) {
                for (int x = tx; x < std::min(tx + kTile, image_.Width()); ++x) {
                    const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
                    const float cov = full ? 1.0f : coverage(shape(p));
                    if (cov <= 0) continue;
                    const float t = axis2 > 0 ? std::clamp(glm::dot(p - paint.a, axis) / axis2, 0.0f, 1.0f) : 0.0f;
                    const Vec4 c = glm::mix(c0, c1, t);
                    // The gradient is mixed in straight colour and multiplied by alpha only
                    // afterwards.
                    const float a = c.w * cov * opacity;
                    const Vec4 src{Vec3{c} * a, a};
                    Vec4& dst = image_.At(x, y);
                    // Replacing mixes towards the paint by coverage alone and ignores opacity.
                    // This is how alpha 0 erases; composited, it would leave dst unchanged.
                    dst = replace ? glm::mix(dst, Vec4{Vec3{c} * c.w, c.w}, cov) : src + dst * (1.0f - a);
                }
            }
        }
    }
}

void SdfCanvas::Fill(const Sdf& shape, const Paint& paint, float opacity) {
    Draw(shape, 0.0f, paint, opacity, false, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
}

void SdfCanvas::Soft(const Sdf& shape, Rgba color, float softness, float opacity) {
    // The floor avoids a division by zero and keeps the ramp at least one pixel wide. Coverage
    // reaches 0 at d = s, hence s is also the reach given to Draw.
    const float s = std::max(softness, 0.5f);
    Draw(shape, s, Paint::Solid(color), opacity, false, [s](float d) {
        const float t = std::clamp(0.5f - d / (2 * s), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    });
}

void SdfCanvas::Set(const Sdf& shape, Rgba color) {
    Draw(shape, 0.0f, Paint::Solid(color), 1.0f, true, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
}

}  // namespace pl::content
