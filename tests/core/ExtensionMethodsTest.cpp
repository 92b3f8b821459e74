/*
 * Checks the panel, image and colour helpers, the shuffle and the guarded callback call. The
 * fixture puts one panel with an image in a canvas, and most tests start a helper, tick the scene
 * by hand and compare anchors, scale or alpha at chosen moments. Game time is stopped in the
 * fixture, so a helper that ran on scaled time would never move. The slide tests share one home
 * rectangle and measure offsets from it in whole parents.
 */
#include "core/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "core/ActionExtension.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

using namespace pl;

namespace {

// A power of two is exact in binary, so ticks add up without rounding: 0.25 s is exactly 16 ticks.
constexpr float kDt = 1.0f / 64;

// Interpolation ends within rounding of its end value.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// A panel in a canvas, stepped by hand, with the game's time scale at 0 unless a test says
// otherwise: every helper must run in real time.
class ExtensionMethodsTest : public ::testing::Test {
protected:
    ExtensionMethodsTest() {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& go = scene.CreateObject("Panel", &canvas.transform());
        panel = &go.AddComponent<RectTransform>();
        image = &go.AddComponent<Image>();
        scene.Time().SetTimeScale(0);
    }
    // Rounds to the nearest whole tick, so the time that passes may differ a little from the time
    // asked for: 0.3 s is 19.2 ticks, runs as 19 and lasts about 0.297 s.
    void Seconds(float s) {
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) scene.Tick(kDt);
    }

    Scene scene;
    // The scene owns the panel and its image; these pointers are valid only as long as it lives.
    RectTransform* panel = nullptr;
    Image* image = nullptr;
    const Vec2 homeMin{0.1f, 0.2f};
    const Vec2 homeMax{0.9f, 0.6f};
};

}  // namespace

TEST_F(ExtensionMethodsTest, DirectionsAreOneWholeParentAway) {
    EXPECT_EQ(ExtensionMethods::DirectionOffset(eDirection::Left), (Vec2{-1, 0}));
    EXPECT_EQ(ExtensionMethods::DirectionOffset(eDirection::Right), (Vec2{1, 0}));
    EXPECT_EQ(ExtensionMethods::DirectionOffset(eDirection::Top), (Vec2{0, 1}));
    EXPECT_EQ(ExtensionMethods::DirectionOffset(eDirection::Bottom), (Vec2{0, -1}));
}

TEST_F(ExtensionMethodsTest, ShowSlidesInFromTheSideInRealTimeAndCallsBackOnce) {
    struct Case {
        eDirection direction;
        Vec2 off;
    };
    for (const Case c :
         {Case{eDirection::Left, {-1, 0}}, Case{eDirection::Top, {0, 1}}, Case{eDirection::Bottom, {0, -1}}}) {
        SCOPED_TRACE(int(c.direction));
        // Starts hidden and shrunken, so that the checks after the call prove that Show itself
        // activates the panel and resets its scale to 1.
        panel->gameObject().SetActive(false);
        panel->transform().SetLocalScale(0.3f);
        int calls = 0;
        // The last two arguments are the duration, 0.5 s, and then the delay, 0.25 s. Hide takes
        // them the other way round.
        ExtensionMethods::Show(
            *panel, c.direction, homeMin, homeMax, [&calls] { ++calls; }, nullptr, Ease::Linear, 0.5f, 0.25f);
        EXPECT_TRUE(panel->gameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 1.0f);
        ExpectNear(panel->anchorMin, homeMin + c.off);
        ExpectNear(panel->anchorMax, homeMax + c.off);
        Seconds(0.25f);  // the delay
        ExpectNear(panel->anchorMin, homeMin + c.off);
        Seconds(0.25f);  // half way, linear
        // Half of the 0.5 s slide is done, so half of the offset is left: from the left,
        // anchorMin.x is 0.1 - 0.5 = -0.4.
        EXPECT_NEAR(panel->anchorMin.x, homeMin.x + c.off.x * 0.5f, 1e-4f);
        EXPECT_NEAR(panel->anchorMax.y, homeMax.y + c.off.y * 0.5f, 1e-4f);
        EXPECT_EQ(calls, 0);
        // Brings the total to about 0.797 s, past the end at 0.75 s, so the extra ticks would also
        // reveal a second callback.
        Seconds(0.3f);
        ExpectNear(panel->anchorMin, homeMin);
        ExpectNear(panel->anchorMax, homeMax);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ExtensionMethodsTest, ShowFollowsACurveWhenGivenOne) {
    // A curve that holds still for the first half and then jumps to the end.
    auto curve =
        std::make_shared<AnimationCurve>(AnimationCurve{{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.51f, 1, 0, 0}, {1, 1, 0, 0}});
    ExtensionMethods::Show(*panel, eDirection::Right, homeMin, homeMax, {}, curve, Ease::Linear, 1.0f, 0);
    // 26 ticks, about 0.406 s, is still on the flat part of the curve, so the panel has not moved.
    // The linear ease passed beside the curve would already have brought it to about 0.69, so the
    // curve takes precedence.
    Seconds(0.4f);
    EXPECT_NEAR(panel->anchorMin.x, homeMin.x + 1, 1e-3f);
    // 39 ticks in all, about 0.609 s, is past the jump at 0.51, so the panel is home well before
    // the duration ends.
    Seconds(0.2f);
    EXPECT_NEAR(panel->anchorMin.x, homeMin.x, 1e-3f);
}

TEST_F(ExtensionMethodsTest, HideStartsAtHomeAndSlidesOutLeavingThePanelActive) {
    int calls = 0;
    // Puts the panel somewhere other than home, so that the next check shows Hide moving it there
    // at once, before the delay has passed.
    panel->SetAnchors({0, 0}, {1, 1});
    // Note the order: delay, then duration.
    ExtensionMethods::Hide(
        *panel, eDirection::Right, homeMin, homeMax, [&calls] { ++calls; }, Ease::Linear, nullptr, 0.125f, 0.5f);
    ExpectNear(panel->anchorMin, homeMin);
    // The delay of 0.125 s plus half of the 0.5 s slide, which puts anchorMin.x at 0.1 + 0.5 =
    // 0.6.
    Seconds(0.375f);
    EXPECT_NEAR(panel->anchorMin.x, homeMin.x + 0.5f, 1e-4f);
    Seconds(0.25f);
    ExpectNear(panel->anchorMin, homeMin + Vec2{1, 0});
    ExpectNear(panel->anchorMax, homeMax + Vec2{1, 0});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
}

TEST_F(ExtensionMethodsTest, HideNoAnimParksAtOnceAndStopsASlideInFlight) {
    ExtensionMethods::Show(*panel, eDirection::Left, homeMin, homeMax, {}, nullptr, Ease::Linear, 1.0f, 0);
    Seconds(0.5f);
    ExtensionMethods::HideNoAnim(*panel, eDirection::Top, homeMin, homeMax);
    ExpectNear(panel->anchorMin, homeMin + Vec2{0, 1});
    // Long enough for the interrupted slide to have finished at home, had it survived; the panel
    // must still be parked above.
    Seconds(1.0f);
    ExpectNear(panel->anchorMin, homeMin + Vec2{0, 1});
    ExpectNear(panel->anchorMax, homeMax + Vec2{0, 1});
}

TEST_F(ExtensionMethodsTest, MoveAlitteNudgesByTheGivenShare) {
    struct Case {
        eDirection direction;
        Vec2 shift;
    };
    for (const Case c : {Case{eDirection::Left, {-0.1f, 0}}, Case{eDirection::Right, {0.1f, 0}},
                         Case{eDirection::Top, {0, 0.1f}}, Case{eDirection::Bottom, {0, -0.1f}}}) {
        SCOPED_TRACE(int(c.direction));
        // The previous direction left the panel shifted, so each pass starts from home again.
        panel->SetAnchors(homeMin, homeMax);
        // The last argument is the share of the parent to move by: 0.1 to the left takes
        // anchorMin.x from 0.1 to 0.
        ExtensionMethods::MoveAlitte(*panel, c.direction, homeMin, homeMax, 0.2f, Ease::OutSine, 0.1f);
        Seconds(0.25f);
        EXPECT_NEAR(panel->anchorMin.x, homeMin.x + c.shift.x, 1e-5f);
        EXPECT_NEAR(panel->anchorMin.y, homeMin.y + c.shift.y, 1e-5f);
        EXPECT_NEAR(panel->anchorMax.y, homeMax.y + c.shift.y, 1e-5f);
    }
}

TEST_F(ExtensionMethodsTest, GoBackReturnsHome) {
    panel->SetAnchors({0.5f, 0.5f}, {0.7f, 0.9f});
    ExtensionMethods::GoBack(*panel, homeMin, homeMax, 0.3f, Ease::OutBack);
    // OutBack overshoots its target before settling, so the position is compared only after the
    // 0.3 s are over, at 22 ticks or about 0.344 s.
    Seconds(0.35f);
    ExpectNear(panel->anchorMin, homeMin);
    ExpectNear(panel->anchorMax, homeMax);
}

TEST_F(ExtensionMethodsTest, ScaleHelpersTakeTwoFifteenthsOfASecond) {
    panel->transform().SetLocalScale(0.0f);
    panel->gameObject().SetActive(false);
    ExtensionMethods::ShowByScale(*panel, 0.1f);
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    // 6 ticks, about 0.094 s, is just inside the 0.1 s delay, so the scale has not changed yet.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 0.0f);
    // The growth should end at 0.1 + 2/15, about 0.233 s. This stops at 14 ticks, about 0.219 s,
    // and the next two ticks reach 0.25 s.
    Seconds(0.125f);
    EXPECT_LT(panel->transform().LocalScale().x, 1.0f);
    Seconds(0.03125f);
    EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 1.0f);

    ExtensionMethods::HideByScale(*panel, 0);
    // Without a delay the end is at about 0.133 s: 8 ticks fall short of it at 0.125 s and 10
    // ticks pass it. The object is deactivated only once the scale has reached 0.
    Seconds(0.125f);
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    Seconds(0.03125f);
    EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 0.0f);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

TEST_F(ExtensionMethodsTest, FadeHelpersFadeOverFourTenthsAndHideAtTheEnd) {
    image->color = Color{0.2f, 0.4f, 0.6f, 0.5f};
    panel->gameObject().SetActive(false);
    ExtensionMethods::ShowByFade(*image, 0);
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    // The alpha of 0.5 set above is dropped: the fade starts from 0 and ends at 1, leaving the
    // other channels alone.
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Seconds(0.42f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);

    image->color.a = 0.3f;
    ExtensionMethods::HideByFade(*image, 0.2f);
    // Fading out likewise starts from full alpha, whatever the image had before, and does so
    // during the delay.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // The delay of 0.2 s and the fade of 0.4 s end at 0.6 s: 26 ticks are about 0.406 s, and the
    // 14 that follow make 0.625 s.
    Seconds(0.4f);
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    Seconds(0.22f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

TEST_F(ExtensionMethodsTest, AlphaAndColourAreSetApart) {
    UiText& text = scene.CreateObject("Text").AddComponent<UiText>();
    // The casts give both elements one pointer type, which the braced list needs for its type to
    // be deduced.
    for (Graphic* g : {static_cast<Graphic*>(image), static_cast<Graphic*>(&text)}) {
        g->color = Color{0.1f, 0.2f, 0.3f, 0.4f};
        ExtensionMethods::SetAlpha(*g, 0.9f);
        EXPECT_EQ(g->color, (Color{0.1f, 0.2f, 0.3f, 0.9f}));
        // The alpha of 0.1 in the given colour is ignored and the 0.9 set before stays.
        ExtensionMethods::SetColorWithOutAlpha(*g, Color{1, 0.5f, 0, 0.1f});
        EXPECT_EQ(g->color, (Color{1, 0.5f, 0, 0.9f}));
    }
}

TEST(ExtensionMethodsShuffle, UsesTheScenesRandomSourceInItsSwapOrder) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> expected = list;
    Random reference(99);
    reference.Shuffle(expected);
    // Shuffle is handed no scene or random source, so a scene has to be alive when it is called.
    // The seed equals that of the reference, which makes the two orders comparable.
    Scene scene(SceneDef{.seed = 99});
    ExtensionMethods::Shuffle(list);
    EXPECT_EQ(list, expected);
    // The scene's source moved on: a second shuffle differs from a fresh one.
    std::vector<int> again{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ExtensionMethods::Shuffle(again);
    EXPECT_NE(again, expected);
}

TEST(ActionExtension, CallsOnlyACallbackThatIsThere) {
    int calls = 0;
    std::function<void()> none;
    // Calling an empty std::function throws std::bad_function_call, so getting past this line
    // shows that the callback is tested first.
    ActionExtension::Execute(none);
    ActionExtension::Execute(std::function<void()>([&calls] { ++calls; }));
    EXPECT_EQ(calls, 1);
    int got = 0;
    std::function<void(int)> noneWithArgument;
    ActionExtension::Execute(noneWithArgument, 5);
    ActionExtension::Execute(std::function<void(int)>([&got](int v) { got = v; }), 7);
    EXPECT_EQ(got, 7);
}
