#pragma once
// Paints signed distance shapes into a picture with anti-aliased edges: the sprites, the
// egg patterns, the butterfly wings and the faces of the lettered tiles.
#include "content/Image.h"
#include "content/Rgba.h"
#include "content/Sdf.h"

namespace pl::content {

// Linear gradient from `from` at point `a` to `to` at point `b`; a solid colour when
// both colours are equal.
struct Paint {
    Rgba from{}, to{};
    Vec2 a{0, 0}, b{0, 1};
    static Paint Solid(Rgba c) { return {c, c}; }
    static Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) { return {top, bottom, {0, y0}, {0, y1}}; }
};

class SdfCanvas {
public:
    SdfCanvas(int width, int height) : image_(width, height) {}
    explicit SdfCanvas(Image image) : image_(std::move(image)) {}

    Image& Picture() { return image_; }
    const Image& Picture() const { return image_; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }

    // Composites the shape over the picture; `opacity` scales the paint's alpha.
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Sdf& shape, Rgba color, float opacity = 1.0f) { Fill(shape, Paint::Solid(color), opacity); }
    // A blurred fill whose edge fades over `softness` pixels (shadows, glows).
    void Soft(const Sdf& shape, Rgba color, float softness, float opacity = 1.0f);
    // Replaces pixels instead of compositing (erasing to transparency with alpha 0).
    void Set(const Sdf& shape, Rgba color);

private:
    template <class Coverage>
    void Draw(const Sdf& shape, float reach, const Paint& paint, float opacity, bool replace, Coverage coverage);

    Image image_;
};

}  // namespace pl::content
