/*
 * Crops and scales a picture into a square texture, traces its silhouette, and extrudes that
 * outline into a textured solid with collider points. Build traces in texture pixels with y down,
 * then converts to model units with y up. The same origin and unit drive both the outline and the
 * uv mapping, so the picture stays registered with its shape.
 */
#include "content/PicturePiece.h"

#include <algorithm>
#include <cmath>

namespace pl::content {

Image PicturePiece::FitToTexture(const Image& picture, int size, int margin) {
    int x0, y0, x1, y1;
    Image out(size, size);
    if (!picture.AlphaBounds(0.02f, x0, y0, x1, y1)) return out;
    const Image crop = picture.Crop(x0, y0, x1, y1);
    const float room = float(size - 2 * margin);
    // The longer side fills the room between the margins. A 200x100 crop with size 128 and margin
    // 6 gets room 116 and scale 0.58, so it lands as 116x58 at (6, 35).
    const float s = room / float(std::max(crop.Width(), crop.Height()));
    const int w = std::max(1, int(std::lround(crop.Width() * s))), h = std::max(1, int(std::lround(crop.Height() * s)));
    out.Over(crop.Resized(w, h), (size - w) / 2, (size - h) / 2);
    return out;
}

Piece PicturePiece::Build(const Image& picture, const PieceDef& def) {
    Piece piece;
    const int size = def.textureSize;
    piece.texture = def.keepPlacement ? picture : FitToTexture(picture, size, def.margin);
    const Polygon pixels = Silhouette::Trace(piece.texture, def.outline);
    // With no usable outline the piece keeps its texture but has an empty mesh and hull and
    // coverage 0.
    if (pixels.size() < 3) return piece;

    float total = 0, inside = 0;
    for (int y = 0; y < piece.texture.Height(); ++y) {
        for (int x = 0; x < piece.texture.Width(); ++x) {
            const float a = piece.texture.At(x, y).w;
            total += a;
            if (a > 0 && poly::Contains(pixels, Vec2{float(x) + 0.5f, float(y) + 0.5f})) inside += a;
        }
    }
    piece.coverage = total > 0 ? inside / total : 0;
    piece.texture.BleedAndFill();

    // Pixel space (y down) to model space (y up).
    Vec2 origin = def.origin;
    float unit = def.unit;
    if (!def.keepPlacement) {
        const Vec2 lo = poly::BoundsMin(pixels), hi = poly::BoundsMax(pixels);
        const float largest = std::max(hi.x - lo.x, hi.y - lo.y);
        origin = (lo + hi) * 0.5f;
        unit = def.extent / largest;
    }
    Polygon model = pixels;
    // Negating y mirrors the outline and so reverses its winding, which is why the orientation is
    // set again afterwards.
    poly::Transform(model, Vec2{unit, -unit}, Vec2{-origin.x * unit, origin.y * unit});
    poly::MakeCounterClockwise(model);
    piece.outline = model;

    const float texel = 1.0f / float(piece.texture.Width());
    ExtrudeDef ex;
    ex.depth = def.depth;
    ex.bevel = def.bevel;
    ex.front = ex.back = Rgba{};
    ex.side = def.rim;
    ex.textured = true;
    // u = px / size with px = origin.x + x / unit; v likewise with y flipped.
    ex.uvOffset = origin * texel;
    ex.uvScale = Vec2{texel / unit, -texel / unit};
    ex.rimUvInset = 2.5f * unit;
    piece.mesh.Extrude(model, ex, Mat4(1));

    const Polygon hull = poly::ReduceHull(poly::ConvexHull(model), def.hullCorners);
    for (float z : {-def.depth * 0.5f, def.depth * 0.5f})
        for (Vec2 p : hull) piece.hull.push_back(Vec3{p, z});
    return piece;
}

}  // namespace pl::content
