#pragma once
// Triangles of the 2D batch: plain and rotated quads, nine-slice panels and the linear and
// radial fills of progress bars and timers. Pure geometry, no drawing; the renderer
// uploads what these produce.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Renderer.h"

namespace pl {

struct Vertex2D {
    Vec3 position{0, 0, 0};
    Vec2 uv{0, 0};
    Color color = Color::White();
    float additive = 0;  // 1: adds light instead of covering (blend in the shader)
    // Where the picture lies: a layer of the renderer's picture atlas, or -1 - a layer of
    // its text atlas (uv then counts texels of that atlas).
    float page = 0;
};

class SpriteGeometry {
public:
    // uv is (u0, v0, u1, v1) for the rect's bottom-left and top-right corners.
    static void Quad(std::vector<Vertex2D>& out, const DrawRect& rect, Vec4 uv, const Color& color);
    // Corners keep the border (picture pixels, left, bottom, right, top) times
    // `borderScale`; borders wider than the rect shrink in proportion.
    static void NineSlice(std::vector<Vertex2D>& out, const DrawRect& rect, Vec2 pictureSize,
                          const std::array<float, 4>& border, float borderScale, const Color& color);
    // The filled part of the rect; FillMethod::None or an amount of 1 is the whole rect.
    static void Fill(std::vector<Vertex2D>& out, const DrawRect& rect, FillMethod method, float amount, int origin,
                     bool clockwise, const Color& color);
    // Rotates the vertices from `first` on about `pivot`, counter-clockwise in degrees.
    static void Rotate(std::vector<Vertex2D>& out, size_t first, Vec2 pivot, float degrees);
    static DrawRect PreserveAspect(const DrawRect& rect, Vec2 pictureSize);
    // The whole sprite as SpriteDef asks: aspect, slicing or fill, rotation, blend.
    static void Sprite(std::vector<Vertex2D>& out, const DrawRect& rect, const SpriteDef& def, Vec2 pictureSize,
                       const std::array<float, 4>& border);
};

}  // namespace pl
