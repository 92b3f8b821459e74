#include <gtest/gtest.h>

#include <cmath>

#include "platform/SpriteGeometry.h"

using namespace pl;

namespace {

float Area(const std::vector<Vertex2D>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 p0 = v[i].position, p1 = v[i + 1].position, p2 = v[i + 2].position;
        a += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return a;
}

DrawRect Bounds(const std::vector<Vertex2D>& v) {
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const auto& x : v) {
        lo = glm::min(lo, Vec2(x.position));
        hi = glm::max(hi, Vec2(x.position));
    }
    return {lo, hi - lo};
}

void ExpectRect(const DrawRect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

}  // namespace

TEST(SpriteGeometry, NineSliceKeepsCornersAndStretchesTheMiddle) {
    const struct {
        DrawRect rect;
        float borderScale;
        Vec2 cornerSize;  // the bottom-left cell
        size_t cells;
    } cases[] = {
        {{{0, 0}, {200, 100}}, 1, {16, 16}, 9},
        {{{10, 20}, {200, 100}}, 2, {32, 32}, 9},
        // Borders wider than the rect shrink to fit; the middle column is then empty.
        {{{0, 0}, {20, 100}}, 1, {10, 16}, 6},
    };
    for (const auto& tc : cases) {
        std::vector<Vertex2D> v;
        SpriteGeometry::NineSlice(v, tc.rect, {64, 64}, {16, 16, 16, 16}, tc.borderScale, Color::White());
        ASSERT_EQ(v.size(), tc.cells * 6);
        ExpectRect(Bounds({v.begin(), v.begin() + 6}), tc.rect.min, tc.cornerSize);
        // The corner shows the picture's corner: a quarter of 64 px in each direction.
        EXPECT_NEAR(v[2].uv.x, 0.25f, 1e-5f);
        EXPECT_NEAR(v[2].uv.y, 0.25f, 1e-5f);
        EXPECT_NEAR(Area(v), tc.rect.size.x * tc.rect.size.y, 1e-1f);
    }
    // A zero border on one side leaves that column empty instead of making slivers.
    std::vector<Vertex2D> v;
    SpriteGeometry::NineSlice(v, {{0, 0}, {100, 100}}, {64, 64}, {0, 16, 16, 16}, 1, Color::White());
    EXPECT_EQ(v.size(), 36u);
}

TEST(SpriteGeometry, LinearFillCoversItsShareFromTheOrigin) {
    const DrawRect r{{100, 50}, {200, 40}};
    const struct {
        FillMethod method;
        int origin;
        float amount;
        DrawRect covered;
        Vec4 uv;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {{100, 50}, {50, 40}}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {{250, 50}, {50, 40}}, {0.75f, 0, 1, 1}},
        {FillMethod::Vertical, 0, 0.5f, {{100, 50}, {200, 20}}, {0, 0, 1, 0.5f}},
        {FillMethod::Vertical, 1, 0.5f, {{100, 70}, {200, 20}}, {0, 0.5f, 1, 1}},
        {FillMethod::Horizontal, 0, 1.5f, {{100, 50}, {200, 40}}, {0, 0, 1, 1}},  // clamped
    };
    for (const auto& tc : cases) {
        std::vector<Vertex2D> v;
        SpriteGeometry::Fill(v, r, tc.method, tc.amount, tc.origin, true, Color::White());
        ASSERT_EQ(v.size(), 6u);
        ExpectRect(Bounds(v), tc.covered.min, tc.covered.size);
        EXPECT_NEAR(v[0].uv.x, tc.uv.x, 1e-5f);
        EXPECT_NEAR(v[0].uv.y, tc.uv.y, 1e-5f);
        EXPECT_NEAR(v[2].uv.x, tc.uv.z, 1e-5f);
        EXPECT_NEAR(v[2].uv.y, tc.uv.w, 1e-5f);
    }
    std::vector<Vertex2D> none;
    SpriteGeometry::Fill(none, r, FillMethod::Horizontal, 0, 0, true, Color::White());
    SpriteGeometry::Fill(none, r, FillMethod::Radial360, -1, 0, true, Color::White());
    EXPECT_TRUE(none.empty());
}

TEST(SpriteGeometry, RadialFillSweepsFromItsOriginInItsDirection) {
    const DrawRect r{{0, 0}, {200, 100}};  // centre (100, 50)
    const struct {
        float amount;
        int origin;
        bool clockwise;
        DrawRect bounds;
    } cases[] = {
        {0.25f, 0, true, {{100, 50}, {100, 50}}},   // top, clockwise: the top-right quarter
        {0.25f, 0, false, {{0, 50}, {100, 50}}},    // top, counter-clockwise: top-left
        {0.25f, 2, true, {{0, 0}, {100, 50}}},      // bottom, clockwise: bottom-left
        {0.5f, 3, true, {{0, 50}, {200, 50}}},      // left, clockwise: the top half
        {0.75f, 0, true, {{0, 0}, {200, 100}}},
    };
    for (const auto& tc : cases) {
        std::vector<Vertex2D> v;
        SpriteGeometry::Fill(v, r, FillMethod::Radial360, tc.amount, tc.origin, tc.clockwise, Color::White());
        EXPECT_NEAR(Area(v), tc.amount * 20000, 1) << tc.amount << " from " << tc.origin;
        ExpectRect(Bounds(v), tc.bounds.min, tc.bounds.size);
        for (const auto& x : v) {
            // Texture coordinates follow the position inside the rect.
            EXPECT_NEAR(x.uv.x, x.position.x / 200, 1e-4f);
            EXPECT_NEAR(x.uv.y, x.position.y / 100, 1e-4f);
        }
    }
    // On a square, eighths of the turn are eighths of the area.
    for (float amount : {0.125f, 0.375f, 0.625f, 0.875f, 1.0f}) {
        std::vector<Vertex2D> v;
        SpriteGeometry::Fill(v, {{0, 0}, {100, 100}}, FillMethod::Radial360, amount, 0, true, Color::White());
        EXPECT_NEAR(Area(v), amount * 10000, 1) << amount;
    }
}

TEST(SpriteGeometry, RotationAspectAndBlendOfAWholeSprite) {
    std::vector<Vertex2D> v;
    SpriteDef def;
    def.rotation = 90;
    def.preserveAspect = true;
    def.blend = BlendMode::Additive;
    // A 2:1 picture in a 100x100 box: 100x50, centred, then turned a quarter about the
    // centre: 50 wide and 100 tall.
    SpriteGeometry::Sprite(v, {{0, 0}, {100, 100}}, def, {64, 32}, {0, 0, 0, 0});
    ASSERT_EQ(v.size(), 6u);
    ExpectRect(Bounds(v), {25, 0}, {50, 100});
    for (const auto& x : v) EXPECT_EQ(x.additive, 1);
    // The pivot moves the turn's centre: about the bottom-left corner, a quarter turn
    // swings the rect to the left of it.
    std::vector<Vertex2D> w;
    SpriteDef corner;
    corner.rotation = 90;
    corner.pivot = {0, 0};
    SpriteGeometry::Sprite(w, {{10, 10}, {40, 20}}, corner, {1, 1}, {0, 0, 0, 0});
    ExpectRect(Bounds(w), {-10, 10}, {20, 40});
    EXPECT_EQ(w[0].additive, 0);
}
