/*
 * Runs the UI tween starters on a scene holding one canvas and one panel, and checks what they
 * write into rects, images, canvas groups and labels. A test starts a tween on the scene's
 * TweenService, moves the scene's clock with AdvanceSeconds, then reads the component back and
 * compares it with values worked out by hand. The tweens are filed under the id of the element's
 * GameObject, so the kill and destroy tests can address them through the panel alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/CanvasGroup.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

namespace {

// With a linear ease the value at half the time is the plain midpoint of start and end, so the
// expected halves need no easing formula.
const TweenDef kLinearSecond{.duration = 1, .ease = Ease::Linear};

// The three pointers refer to objects that live inside scene, so they are good only as long as
// those objects are. googletest builds a new fixture for each test, so a test may destroy the
// panel without harming the next one.
class UiTweensTest : public testing::Test {
public:
    UiTweensTest() {
        canvas = &MakeCanvas(scene, "Canvas");
        image = &MakeImage(*canvas, "Panel", {.position = {0, 0}, .size = {200, 100}});
        rect = image->gameObject().GetComponent<RectTransform>();
    }

    Scene scene{SceneDef{.screenSize = {1080, 1920}}};
    GameObject* canvas = nullptr;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
};

}  // namespace

// One table serves all the properties: start begins the tween and read fetches the value it should
// have moved. All cases run on the same panel, one after another.
TEST_F(UiTweensTest, EachPropertyReachesItsEndOverTheDuration) {
    struct Case {
        const char* name;
        std::function<void(TweenService&, UiTweensTest&)> start;
        // Returning a Vec2 lets scalars and colours share the checks: fill amount leaves y at 0,
        // and the colour case reports red and blue.
        std::function<Vec2(UiTweensTest&)> read;
        Vec2 half, end;
    };
    // Everything starts from the fixture's values: anchors (0.5, 0.5), anchored position and
    // canvas position of the centred panel, size (200, 100), fill 1, white.
    const Case cases[] = {
        {"anchored position",
         [](TweenService& t, UiTweensTest& f) {
             UiTweens::AnchoredPosition(t, kLinearSecond, *f.rect, {100, -50});
         },
         [](UiTweensTest& f) { return f.rect->anchoredPosition; },
         {50, -25},
         {100, -50}},
        {"anchor min",
         [](TweenService& t, UiTweensTest& f) {
             UiTweens::AnchorMin(t, kLinearSecond, *f.rect, {0, 0});
         },
         [](UiTweensTest& f) { return f.rect->anchorMin; },
         {0.25f, 0.25f},
         {0, 0}},
        {"anchor max",
         [](TweenService& t, UiTweensTest& f) {
             // The y end lies beyond 1 on purpose. From 0.5 to 1.5 the half is 1, so clamping
             // anchors to the 0..1 range would fail at the end.
             UiTweens::AnchorMax(t, kLinearSecond, *f.rect, {1, 1.5f});
         },
         [](UiTweensTest& f) { return f.rect->anchorMax; },
         {0.75f, 1},
         {1, 1.5f}},
        {"size delta",
         [](TweenService& t, UiTweensTest& f) {
             UiTweens::SizeDelta(t, kLinearSecond, *f.rect, {0, 300});
         },
         [](UiTweensTest& f) { return f.rect->sizeDelta; },
         {100, 200},
         {0, 300}},
        {"canvas position",
         [](TweenService& t, UiTweensTest& f) {
             // Read back through Position(), not anchoredPosition. The panel sits at the centre of
             // a 1080 x 1920 screen, (540, 960), so half way to (140, 160) is (340, 560).
             UiTweens::Position(t, kLinearSecond, *f.rect, {140, 160});
         },
         [](UiTweensTest& f) { return f.rect->Position(); },
         {340, 560},
         {140, 160}},
        {"fill amount",
         [](TweenService& t, UiTweensTest& f) { UiTweens::FillAmount(t, kLinearSecond, *f.image, 0); },
         [](UiTweensTest& f) { return Vec2(f.image->fillAmount, 0); },
         {0.5f, 0},
         {0, 0}},
        {"colour",
         [](TweenService& t, UiTweensTest& f) {
             // Red goes from 1 to 0 and blue from 1 to 0.5, giving halves of 0.5 and 0.75. Green
             // and alpha start at their end value.
             UiTweens::ColorTo(t, kLinearSecond, *f.image, {0, 1, 0.5f, 1});
         },
         [](UiTweensTest& f) { return Vec2(f.image->color.r, f.image->color.b); },
         {0.5f, 0.75f},
         {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTweensTest& f = *this;
        // The case before has left the panel moved, resized or recoloured. Without this reset the
        // half values would depend on the order of the table.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {200, 100};
        image->fillAmount = 1;
        image->color = Color::White();
        c.start(scene.Tweens(), f);
        scene.AdvanceSeconds(0.5f, 0.25f);
        EXPECT_NEAR(c.read(f).x, c.half.x, 1e-4f);
        EXPECT_NEAR(c.read(f).y, c.half.y, 1e-4f);
        scene.AdvanceSeconds(0.5f, 0.25f);
        EXPECT_NEAR(c.read(f).x, c.end.x, 1e-4f);
        EXPECT_NEAR(c.read(f).y, c.end.y, 1e-4f);
        // A finished tween must also leave the service, or it could still write to the panel while
        // the next case runs.
        EXPECT_FALSE(scene.Tweens().IsTweening(image->gameObject().Id()));
    }
}

// Height and then Width run on the same rect: (300, 0) becomes (300, 150), then (0, 150). Each
// advance of 0.3 s outlasts the 0.2 s tween, so the default ease does not matter and the end can
// be compared exactly.
TEST_F(UiTweensTest, HeightAndWidthLeaveTheOtherSideAlone) {
    rect->sizeDelta = {300, 0};
    UiTweens::Height(scene.Tweens(), TweenDef{.duration = 0.2f}, *rect, 150);
    scene.AdvanceSeconds(0.3f, 0.1f);
    EXPECT_EQ(rect->sizeDelta, (Vec2{300, 150}));
    UiTweens::Width(scene.Tweens(), TweenDef{.duration = 0.2f}, *rect, 0);
    scene.AdvanceSeconds(0.3f, 0.1f);
    EXPECT_EQ(rect->sizeDelta, (Vec2{0, 150}));
}

// The two Fade overloads run side by side: the group goes from 0 to 1, half 0.5, and the image
// from 1 to 0.2, half 0.6.
TEST_F(UiTweensTest, FadesTouchOnlyTheAlpha) {
    auto& group = canvas->AddComponent<CanvasGroup>();
    group.alpha = 0;
    UiTweens::Fade(scene.Tweens(), kLinearSecond, group, 1);
    UiTweens::Fade(scene.Tweens(), kLinearSecond, *image, 0.2f);
    scene.AdvanceSeconds(0.5f, 0.25f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.6f, 1e-4f);
    // A fade that stored the whole colour at its start would bring white back on its next update.
    // It has to write the alpha into whatever colour is there.
    image->SetColorKeepAlpha({1, 0, 0, 1});  // recoloured while fading
    scene.AdvanceSeconds(0.5f, 0.25f);
    EXPECT_EQ(image->color.WithAlpha(0), (Color{1, 0, 0, 0})) << "the new colour is kept";
    EXPECT_NEAR(image->color.a, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(UiTweensTest, KillByTheElementStopsEveryTweenOnIt) {
    // A panel sliding in by both anchors, as the panel helpers do it.
    UiTweens::AnchorMin(scene.Tweens(), kLinearSecond, *rect, {-1, 0});
    UiTweens::AnchorMax(scene.Tweens(), kLinearSecond, *rect, {0, 1});
    scene.AdvanceSeconds(0.5f, 0.25f);
    const ObjectId panel = image->gameObject().Id();
    EXPECT_TRUE(scene.Tweens().IsTweening(panel));
    // Both anchor tweens are filed under the panel's id, so one call ends both, and the result is
    // the number killed.
    EXPECT_EQ(scene.Tweens().Kill(panel), 2);
    // Taken after Kill and half way through, when the anchors are at about (-0.25, 0.25) and
    // (0.25, 0.75). Another second, enough to finish both tweens, must not move them.
    const Vec2 min = rect->anchorMin, max = rect->anchorMax;
    scene.AdvanceSeconds(1, 0.25f);
    EXPECT_EQ(rect->anchorMin, min);
    EXPECT_EQ(rect->anchorMax, max);
}

TEST_F(UiTweensTest, TargetIsAlwaysTheElementSoItsDeathEndsTheTween) {
    GameObject& other = scene.CreateObject("Other");
    int completed = 0;
    TweenDef def = kLinearSecond;
    def.target = other.Id();  // overridden: the tween writes into the panel
    def.onComplete = [&] { ++completed; };
    const TweenId id = UiTweens::SizeDelta(scene.Tweens(), def, *rect, {0, 0});
    // Nothing is filed under the other object, because SizeDelta put the panel's id in place of
    // the target given in def.
    EXPECT_EQ(scene.Tweens().Kill(other.Id()), 0);
    scene.Tick(0.25f);
    // Only a quarter of the tween has run, so it cannot have completed by itself. The zero count
    // below shows that ending by death does not call onComplete.
    scene.Destroy(image->gameObject());
    scene.AdvanceSeconds(1, 0.25f);  // would write into freed memory if the tween lived on
    EXPECT_FALSE(scene.Tweens().IsActive(id));
    EXPECT_EQ(completed, 0);
}

// The parent's scale of 2 makes 200 canvas units only 100 in the star's own parent space. Path
// points written straight into the local position would carry the star to the wrong place.
TEST_F(UiTweensTest, PositionPathRunsThroughCanvasPointsUnderAScaledParent) {
    GameObject& parent = MakeRect(*canvas, "Scaled", {.position = {-200, 300}, .size = {400, 400}});
    parent.transform().SetLocalScale(2);
    auto& star = *MakeRect(parent, "Star", {.size = {20, 20}}).GetComponent<RectTransform>();
    const Vec2 start = star.Position();
    // The path begins at the star's current position, which is not listed: 200 to the right, then
    // 200 in y. Half the time covers 200 of the 400 units, which is the corner.
    UiTweens::PositionPath(
        scene.Tweens(), TweenDef{.duration = 1, .ease = Ease::Linear}, star,
        PathDef{.points = {{start.x + 200, start.y, 0}, {start.x + 200, start.y + 200, 0}}, .type = PathType::Linear});
    scene.AdvanceSeconds(0.5f, 0.125f);
    EXPECT_NEAR(star.Position().x, start.x + 200, 1e-2f) << "half way along two equal legs is the corner";
    EXPECT_NEAR(star.Position().y, start.y, 1e-2f);
    scene.AdvanceSeconds(0.5f, 0.125f);
    EXPECT_NEAR(star.Position().x, start.x + 200, 1e-2f);
    EXPECT_NEAR(star.Position().y, start.y + 200, 1e-2f);
}

// The middle point has a depth of 7 while the ends have 0, yet x and y must still pass through
// (300, 500). The two legs are equally long, so that point is due at half time.
TEST_F(UiTweensTest, APathPassesThroughItsCanvasPointsWhateverTheirDepth) {
    rect->SetPosition({100, 100});
    UiTweens::PositionPath(scene.Tweens(), TweenDef{.duration = 1, .ease = Ease::Linear}, *rect,
                           PathDef{.points = {{100, 100, 0}, {300, 500, 7}, {500, 100, 0}}, .type = PathType::Linear});
    scene.AdvanceSeconds(0.5f, 0.1f);
    EXPECT_NEAR(rect->Position().x, 300, 1.0f);
    EXPECT_NEAR(rect->Position().y, 500, 1.0f);
    // This brings the total to 1.1 s for a 1 s tween, so the panel must stop at the last point and
    // not run past it.
    scene.AdvanceSeconds(0.6f, 0.1f);
    EXPECT_NEAR(rect->Position().x, 500, 1e-3f);
    EXPECT_NEAR(rect->Position().y, 100, 1e-3f);
}

TEST_F(UiTweensTest, TextIsTypedIntoTheLabel) {
    UiText& label = MakeRect(*canvas, "Label").AddComponent<UiText>();
    UiTweens::Text(scene.Tweens(), TweenDef{.duration = 0.5f, .ease = Ease::Linear}, label, "Good job!");
    scene.AdvanceSeconds(0.25f, 0.125f);
    // The number of letters at half time is left open: some, but fewer than all nine. The check
    // for empty is needed because an empty string would also pass as a prefix.
    EXPECT_FALSE(label.text.empty());
    EXPECT_LT(label.text.size(), std::string("Good job!").size());
    EXPECT_EQ(std::string("Good job!").rfind(label.text, 0), 0u) << "a prefix of the new text: " << label.text;
    scene.AdvanceSeconds(0.25f, 0.125f);
    EXPECT_EQ(label.text, "Good job!");
}
