/*
 * Checks how UI rectangles are placed on screens of different sizes. Each test builds a scene with
 * a given screen size, puts a canvas in it and hangs rects below that canvas, then compares
 * positions in canvas units or rectangles in pixels with values worked out by hand. The two units
 * are linked by the canvas scale factor, which the first test pins down and the later ones rely
 * on. Coordinates start at the lower-left corner with y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiFrame.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

namespace {

// The tolerance is in whatever unit the rectangles use, here screen pixels, and absorbs float
// rounding from the anchor and scale arithmetic.
void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace

// One screen size with the scaler settings and the scale they must give against the 1080x1920
// reference; match 0 follows the width, 1 the height, and shrinkToFit takes the smaller ratio
// instead.
struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
    bool shrinkToFit = false;
};

TEST(Canvas, ScaleFactorMatchesWidthAndHeightInLogSpaceOrShrinksToFit) {
    // Between the extremes the scale is (width/1080)^(1-match) * (height/1920)^match. For 540x960
    // both ratios are 0.5, so any match gives 0.5; the tall 1080x2340 screen has ratios that
    // differ, so there the match value decides.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1440, 2560}, 0.5f, 4.0f / 3.0f},
        // 9:19.5: width ratio 1, height ratio 1.21875; the mean in log space is the root.
        {{1080, 2340}, 0.5f, std::sqrt(1.21875f)},
        {{1080, 2340}, 0.0f, 1.0f},
        {{1080, 2340}, 1.0f, 1.21875f},
        // Landscape: 1920/1080 * 1080/1920 = 1.
        {{1920, 1080}, 0.5f, 1.0f},
        // Shrink to fit: the smaller ratio, so the whole reference rect is on the screen.
        {{540, 960}, 0.5f, 0.5f, true},
        {{1280, 720}, 0.5f, 0.375f, true},
        {{1080, 2400}, 0.5f, 1.0f, true},
        {{768, 1024}, 0.5f, 1024.0f / 1920.0f, true},
    };
    for (const ScaleCase& c : cases) {
        Scene scene(SceneDef{.screenSize = c.screen});
        Canvas& canvas = *MakeCanvas(scene, "C").GetComponent<Canvas>();
        canvas.matchWidthOrHeight = c.match;
        canvas.shrinkToFit = c.shrinkToFit;
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match
                                        << (c.shrinkToFit ? " shrink" : ""));
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
        // Size is in canvas units, so multiplying by the scale must give back the screen in
        // pixels, whichever rule chose the scale.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), c.screen.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y * canvas.ScaleFactor(), c.screen.y, 1e-2f);
        if (c.shrinkToFit) {
            // With the smaller ratio neither side of the canvas may drop below the reference. At
            // 1280x720 the scale is 0.375, which gives a canvas about 3413 wide and exactly 1920
            // tall.
            EXPECT_GE(canvas.Size().x, 1080 - 1e-2f);
            EXPECT_GE(canvas.Size().y, 1920 - 1e-2f);
        }
    }
}

struct LayoutCase {
    const char* name;
    Vec2 screen;
    RectDef rect;
    Rect expectedPixels;
};

TEST(RectTransform, AnchorsPivotAndSizeAtSeveralScreenSizes) {
    const float s = std::sqrt(1.21875f);  // 1080x2340
    // Expected values are pixels: the pivot is found in canvas units from anchor and position, the
    // size is laid out around it, and the result is multiplied by the canvas scale. For the
    // landscape corner the scale is 1 and the pivot lies at (1910, 10), so a 200 wide rect with
    // its pivot on the right starts at 1710.
    const LayoutCase cases[] = {
        {"centred at reference size", {1080, 1920}, {}, {490, 910, 100, 100}},
        // Canvas 1080x1920 at scale 0.5: pivot at (540, 1820), rect 340..740 x 1620..1820.
        {"top centre, half size screen",
         {540, 960},
         {.anchorMin = {0.5f, 1},
          .anchorMax = {0.5f, 1},
          .pivot = {0.5f, 1},
          .position = {0, -100},
          .size = {400, 200}},
         {170, 810, 200, 100}},
        // Inset by 50 canvas units on every side of the whole screen.
        {"stretched with a negative size delta, tall phone",
         {1080, 2340},
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-100, -100}},
         {50 * s, 50 * s, 1080 - 100 * s, 2340 - 100 * s}},
        {"bottom-left corner, large screen",
         {1440, 2560},
         {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {20, 30}, .size = {100, 50}},
         {20 * 4.0f / 3, 40, 100 * 4.0f / 3, 50 * 4.0f / 3}},
        {"bottom-right corner, landscape",
         {1920, 1080},
         {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .position = {-10, 10}, .size = {200, 100}},
         {1710, 10, 200, 100}},
        // A top bar: full width, 150 units tall.
        {"horizontal stretch along the top",
         {540, 960},
         {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 150}},
         {0, 885, 540, 75}},
        // Stretched anchors with the pivot on the left: the size delta comes off the right.
        {"horizontal stretch, pivot on the left edge",
         {1080, 1920},
         {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {0, 0.5f}, .size = {-200, 100}},
         {0, 910, 880, 100}},
        // Pivot off centre: anchors at the centre, pivot at the right edge.
        {"pivot at the right edge", {1080, 1920}, {.pivot = {1, 0.5f}, .size = {300, 100}}, {240, 910, 300, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps one screen size and canvas from affecting the next.
        Scene scene(SceneDef{.screenSize = c.screen});
        GameObject& canvas = MakeCanvas(scene, "Canvas");
        GameObject& element = MakeRect(canvas, "E", c.rect);
        ExpectRectNear(element.GetComponent<RectTransform>()->ScreenRect(), c.expectedPixels);
    }
}

TEST(RectTransform, ScreenSizeChangesReflowTheLayout) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    // Anchored and pivoted at the top-right corner, so any change of canvas size or scale shows up
    // in the position as well as in the size.
    auto& rt = *MakeRect(canvas, "E", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {100, 100}})
                    .GetComponent<RectTransform>();
    ExpectRectNear(rt.ScreenRect(), {980, 1820, 100, 100});
    scene.SetScreenSize({540, 960});
    // Half the screen in both directions halves the scale and leaves the canvas at 1080x1920, so
    // the 100 unit square becomes 50 pixels and starts at 540 - 50 and 960 - 50.
    ExpectRectNear(rt.ScreenRect(), {490, 910, 50, 50});
}

TEST(RectTransform, ParentScaleAndNestingCompose) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    // Parent: 400x400 with its lower-left corner at (100, 100), scaled 2 about that corner.
    GameObject& parent = MakeRect(
        canvas, "P",
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {400, 400}});
    parent.transform().SetLocalScale(2);
    // The child's anchor is the parent's upper-right corner, 400 units from the pivot on each
    // axis. Scaled by 2 and added to the corner at 100 that makes 900, and the 50 unit child
    // appears 100 wide, from 850 to 950.
    GameObject& child = MakeRect(parent, "C", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .size = {50, 50}});
    const auto& rt = *child.GetComponent<RectTransform>();
    EXPECT_NEAR(rt.Position().x, 900, 1e-3f);
    EXPECT_NEAR(rt.Position().y, 900, 1e-3f);
    ExpectRectNear(rt.ScreenRect(), {850, 850, 100, 100});
    // The rect itself stays in unscaled units.
    EXPECT_EQ(rt.RectSize(), Vec2(50, 50));
    // A plain object without a RectTransform in between passes its parent's rect through.
    GameObject& plain = scene.CreateObject("Plain", &canvas.transform());
    // Anchored to the lower-left corner: the result starts at (0, 0) only if the plain object
    // hands on the canvas rect rather than an empty one of its own.
    GameObject& inner =
        MakeRect(plain, "Inner", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {10, 10}});
    ExpectRectNear(inner.GetComponent<RectTransform>()->ScreenRect(), {0, 0, 10, 10});
}

TEST(RectTransform, HitTestRespectsRotationAndScale) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& bar = MakeRect(canvas, "Bar", {.size = {200, 100}});
    const auto& rt = *bar.GetComponent<RectTransform>();
    // The bar covers 440 to 640 by 910 to 1010, so the first point is inside and the second is
    // above it. A quarter turn makes it 490 to 590 by 860 to 1060, which swaps the two answers.
    const Vec2 right{620, 960}, above{540, 1050};
    EXPECT_TRUE(rt.ContainsScreenPoint(right));
    EXPECT_FALSE(rt.ContainsScreenPoint(above));

    bar.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(rt.ContainsScreenPoint(right));
    EXPECT_TRUE(rt.ContainsScreenPoint(above));
    // ScreenRect is the upright box around the turned bar, while the frame's unrotated rect below
    // keeps the original 200x100 shape and carries the angle separately.
    ExpectRectNear(rt.ScreenRect(), {490, 860, 100, 200});
    EXPECT_NEAR(rt.Frame().RotationDegrees(), 90, 1e-3f);
    ExpectRectNear(rt.Frame().ScreenRectUnrotated(), {440, 910, 200, 100});

    bar.transform().SetLocalEulerAngles({0, 0, 0});
    bar.transform().SetLocalScale(Vec3{0.5f, 0.5f, 1});
    EXPECT_FALSE(rt.ContainsScreenPoint(right)) << "80 px right of centre is outside a 100 px wide rect";
    EXPECT_TRUE(rt.ContainsScreenPoint({580, 960}));
    // With zero scale there is no inverse mapping from the screen into the rect, so even its own
    // centre must count as a miss.
    bar.transform().SetLocalScale(0);
    EXPECT_FALSE(rt.ContainsScreenPoint({540, 960})) << "a rect scaled to nothing takes no touches";
}

TEST(RectTransform, SetPositionPlacesThePivotInCanvasUnits) {
    Scene scene(SceneDef{.screenSize = {540, 960}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& panel = MakeRect(
        canvas, "Panel",
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -200}, .size = {0, 600}});
    panel.transform().SetLocalScale(1.5f);
    GameObject& star = MakeRect(panel, "Star", {.anchorMin = {0.2f, 0.3f}, .anchorMax = {0.2f, 0.3f}, .pivot = {0, 0}});
    auto& rt = *star.GetComponent<RectTransform>();
    // The target is given in canvas units although the star hangs on an anchor inside a panel
    // scaled by 1.5, so the offset from the anchor has to be worked back through that scale.
    rt.SetPosition({300, 1400});
    EXPECT_NEAR(rt.Position().x, 300, 1e-3f);
    EXPECT_NEAR(rt.Position().y, 1400, 1e-3f);
    // Pivot at the lower-left corner: the centre lies half the scaled size up and right.
    EXPECT_NEAR(rt.Center().x, 300 + 75, 1e-3f);
    // The star has the default 100x100 size, which the panel's scale makes 150, hence the 75.
    EXPECT_NEAR(rt.Center().y, 1400 + 75, 1e-3f);
    // The same point in pixels (canvas scale 0.5).
    EXPECT_NEAR(rt.ScreenRect().x, 150, 1e-3f);
    EXPECT_NEAR(rt.ScreenRect().y, 700, 1e-3f);
}
