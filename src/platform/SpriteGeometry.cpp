/*
 * Appends triangles to a caller's vertex list, three vertices to a triangle and without indices.
 * Sprite drives the rest: it fits the rect, lets one of Fill, NineSlice or Quad append, then
 * rotates and marks what was appended. Quad is the common base of the slices, the linear fills and
 * the plain case. Nothing clears the list, so many sprites can share one batch.
 */
#include "platform/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

constexpr float kTwoPi = 6.283185307179586f;

Vertex2D Vert(Vec2 p, Vec2 uv, const Color& c) { return Vertex2D{Vec3{p, 0}, uv, c, 0}; }

// Positive when b lies counter-clockwise of a, with y pointing up.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void SpriteGeometry::Quad(std::vector<Vertex2D>& out, const DrawRect& rect, Vec4 uv, const Color& color) {
    // Empty rects add nothing; NineSlice relies on this to drop cells without width or height.
    if (rect.size.x <= 0 || rect.size.y <= 0) return;
    const Vec2 a = rect.min, b = rect.Max();
    const Vertex2D v00 = Vert({a.x, a.y}, {uv.x, uv.y}, color);
    const Vertex2D v10 = Vert({b.x, a.y}, {uv.z, uv.y}, color);
    const Vertex2D v11 = Vert({b.x, b.y}, {uv.z, uv.w}, color);
    const Vertex2D v01 = Vert({a.x, b.y}, {uv.x, uv.w}, color);
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

void SpriteGeometry::NineSlice(std::vector<Vertex2D>& out, const DrawRect& rect, Vec2 pictureSize,
                               const std::array<float, 4>& border, float borderScale, const Color& color) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0) return Quad(out, rect, {0, 0, 1, 1}, color);
    float l = border[0] * borderScale, b = border[1] * borderScale;
    float r = border[2] * borderScale, t = border[3] * borderScale;
    // Example: borders of 48 and 48 on a rect 60 wide give k = 0.625, so both become 30 and the
    // middle column vanishes. The sum is tested above zero to keep the division valid.
    if (l + r > rect.size.x && l + r > 0) {
        const float k = rect.size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.size.y && b + t > 0) {
        const float k = rect.size.y / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {rect.min.x, rect.min.x + l, rect.Max().x - r, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.Max().y - t, rect.Max().y};
    // Texture cuts use the unscaled border over the picture size, so shrinking or scaling the
    // border on screen still shows the whole corner of the picture.
    const float us[4] = {0, border[0] / pictureSize.x, 1 - border[2] / pictureSize.x, 1};
    const float vs[4] = {0, border[1] / pictureSize.y, 1 - border[3] / pictureSize.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const DrawRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            Quad(out, cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
    }
}

void SpriteGeometry::Fill(std::vector<Vertex2D>& out, const DrawRect& rect, FillMethod method, float amount, int origin,
                          bool clockwise, const Color& color) {
    // Clamped first, so an amount of 1.2 draws the whole rect and -0.1 draws nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::None || amount >= 1) return Quad(out, rect, {0, 0, 1, 1}, color);
    if (amount <= 0) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const int axis = method == FillMethod::Horizontal ? 0 : 1;
        DrawRect part = rect;
        Vec4 uv{0, 0, 1, 1};
        part.size[axis] = rect.size[axis] * amount;
        // Origin 1 fills from the right or top. On a rect 200 wide an amount of 0.25 keeps the
        // last 50 units with u from 0.75 to 1; other origins keep the first 50 with u from 0 to
        // 0.25. The picture is thus cropped, not squeezed.
        if (origin == 1) {
            part.min[axis] = rect.Max()[axis] - part.size[axis];
            uv[axis] = 1 - amount;
        } else {
            uv[axis + 2] = amount;
        }
        return Quad(out, part, uv, color);
    }
    // Radial: a fan from the centre through the rect's boundary, starting at the origin
    // side and sweeping amount * 360 degrees; the corners inside the sweep keep every
    // piece of the fan on one edge of the rect.
    static const Vec2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // The double modulo wraps negative origins too: -1 becomes 3, the left side. 0 is the top, 1
    // the right and 2 the bottom.
    const Vec2 s = kStart[((origin % 4) + 4) % 4];
    const Vec2 c = rect.Center();
    const Vec2 half = rect.size * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    const float end = amount * kTwoPi;
    const auto sweepAngle = [&](Vec2 v) {
        // Angle from the start direction to v in the sweep's own sense. atan2 gives -pi to pi, so
        // negatives are moved up a turn to be comparable with `end`.
        float a = clockwise ? std::atan2(Cross(v, s), glm::dot(v, s)) : std::atan2(Cross(s, v), glm::dot(v, s));
        if (a < 0) a += kTwoPi;
        return a;
    };
    const auto boundary = [&](float angle) {
        const float ca = std::cos(angle), sa = std::sin(angle) * (clockwise ? -1.0f : 1.0f);
        const Vec2 d{s.x * ca - s.y * sa, s.x * sa + s.y * ca};
        // Stretches the unit direction until it meets the nearer pair of sides. With half sizes 2
        // and 1, the direction (1, 0) gets k = 2 and lands on the right edge.
        const float k = 1.0f / std::max(std::fabs(d.x) / half.x, std::fabs(d.y) / half.y);
        return c + d * k;
    };
    // Example: a quarter clockwise from the top of a square has the top middle at 0 degrees, the
    // top right corner at 45 and the right middle at 90, which makes two triangles.
    std::vector<std::pair<float, Vec2>> points{{0.0f, boundary(0)}};
    for (Vec2 corner : {rect.min, Vec2{rect.Max().x, rect.min.y}, rect.Max(), Vec2{rect.min.x, rect.Max().y}}) {
        const float a = sweepAngle(corner - c);
        // Strict bounds, since a corner lying on either end of the sweep is already there as a
        // boundary point.
        if (a > 0 && a < end) points.emplace_back(a, corner);
    }
    points.emplace_back(end, boundary(end));
    // The corners were added in rect order; the fan needs them in sweep order, or its triangles
    // would overlap.
    std::sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    const auto uvOf = [&](Vec2 p) { return (p - rect.min) / rect.size; };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 p0 = points[i].second, p1 = points[i + 1].second;
        out.push_back(Vert(c, {0.5f, 0.5f}, color));
        out.push_back(Vert(p0, uvOf(p0), color));
        out.push_back(Vert(p1, uvOf(p1), color));
    }
}

void SpriteGeometry::Rotate(std::vector<Vertex2D>& out, size_t first, Vec2 pivot, float degrees) {
    if (degrees == 0) return;
    const float a = degrees * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    for (size_t i = first; i < out.size(); ++i) {
        const Vec2 d = Vec2(out[i].position) - pivot;
        out[i].position.x = pivot.x + d.x * ca - d.y * sa;
        out[i].position.y = pivot.y + d.x * sa + d.y * ca;
    }
}

DrawRect SpriteGeometry::PreserveAspect(const DrawRect& rect, Vec2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return rect;
    // The smaller ratio makes both sides fit: a 50 x 50 picture in a 200 x 100 rect gets k = 2 and
    // becomes 100 x 100, centred.
    const float k = std::min(rect.size.x / pictureSize.x, rect.size.y / pictureSize.y);
    return DrawRect::FromCenter(rect.Center(), pictureSize * k);
}

void SpriteGeometry::Sprite(std::vector<Vertex2D>& out, const DrawRect& rect, const SpriteDef& def, Vec2 pictureSize,
                            const std::array<float, 4>& border) {
    // Remembers where this sprite begins, so the rotation and the additive mark below leave
    // earlier sprites in the batch alone.
    const size_t first = out.size();
    const DrawRect r = def.preserveAspect ? PreserveAspect(rect, pictureSize) : rect;
    const bool hasBorder = border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    if (def.fill != FillMethod::None) {
        Fill(out, r, def.fill, def.fillAmount, def.fillOrigin, def.fillClockwise, def.color);
    } else if (def.sliced && hasBorder) {
        NineSlice(out, r, pictureSize, border, def.borderScale, def.color);
    } else {
        Quad(out, r, {0, 0, 1, 1}, def.color);
    }
    // The pivot is a fraction of the fitted rect, not of the filled part, so a rotated bar does
    // not shift as its fill amount changes.
    Rotate(out, first, r.min + r.size * def.pivot, def.rotation);
    if (def.blend == BlendMode::Additive) {
        for (size_t i = first; i < out.size(); ++i) out[i].additive = 1;
    }
}

}  // namespace pl
