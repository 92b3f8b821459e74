/*
 * Checks the tweens that drive the properties of UI elements: position, anchors, size, fill, alpha
 * and text. A fixture builds one panel with a label below it, and the tests start tweens on the
 * scene's tween service, step frames of 0.1 s and read the properties back. The tweens are tied to
 * the object of their element, which is how one call can stop them together.
 */
#include "core/PanelTweens.h"

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"

using namespace pl;

namespace {

class PanelTweensTest : public ::testing::Test {
protected:
    PanelTweensTest() {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& go = scene.CreateObject("Panel", &canvas.transform());
        rect = &go.AddComponent<RectTransform>();
        image = &go.AddComponent<Image>();
        group = &go.AddComponent<CanvasGroup>();
        text = &scene.CreateObject("Label", &go.transform()).AddComponent<UiText>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.1f);
    }

    Scene scene;
    // Bound from the scene as the fixture is constructed, so it must stay declared after it.
    TweenService& tweens = scene.Tweens();
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    UiText* text = nullptr;
};

}  // namespace

TEST_F(PanelTweensTest, EachPropertyReachesItsEnd) {
    const TweenDef def{.duration = 0.5f};
    PanelTweens::AnchoredPosition(tweens, def, *rect, {10, 20});
    PanelTweens::AnchorMin(tweens, def, *rect, {0.1f, 0.2f});
    PanelTweens::AnchorMax(tweens, def, *rect, {0.8f, 0.9f});
    PanelTweens::FillAmount(tweens, def, *image, 0.25f);
    PanelTweens::Fade(tweens, def, *group, 0.0f);
    PanelTweens::Text(tweens, def, *text, "Hello");
    // 0.6 s, one frame more than the 0.5 s needed, so that rounding in the summed steps cannot
    // leave a tween unfinished.
    Frames(6);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{10, 20}));
    EXPECT_NEAR(rect->anchorMin.x, 0.1f, 1e-6f);
    EXPECT_NEAR(rect->anchorMin.y, 0.2f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.x, 0.8f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.y, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(text->text, "Hello");
}

TEST_F(PanelTweensTest, HeightAndWidthLeaveTheOtherSideAlone) {
    rect->sizeDelta = {300, 0};
    PanelTweens::Height(tweens, TweenDef{.duration = 0.2f}, *rect, 150);
    Frames(3);
    EXPECT_EQ(rect->sizeDelta, (Vec2{300, 150}));
    PanelTweens::Width(tweens, TweenDef{.duration = 0.2f}, *rect, 0);
    Frames(3);
    EXPECT_EQ(rect->sizeDelta, (Vec2{0, 150}));
}

TEST_F(PanelTweensTest, AFadeKeepsTheColourSetWhileItRuns) {
    image->color = Color{1, 0, 0, 1};
    PanelTweens::Fade(tweens, TweenDef{.duration = 1, .ease = Ease::Linear}, *image, 0);
    // The linear fade is at 0.5 after five frames. The colour is then replaced but keeps that
    // alpha, and the sixth frame must bring alpha to 0.4 without restoring red.
    Frames(5);
    image->color = Color{0, 1, 0, image->color.a};
    Frames(1);
    EXPECT_EQ(image->color.g, 1.0f);
    EXPECT_NEAR(image->color.a, 0.4f, 1e-5f);
}

TEST_F(PanelTweensTest, TweensAimAtTheElementSoKillingItsObjectStopsThem) {
    PanelTweens::SizeDelta(tweens, TweenDef{.duration = 1}, *rect, {500, 500});
    // An empty target is passed here, yet the tween is still found under the panel's object, so
    // Kill counts 2.
    PanelTweens::Fade(tweens, TweenDef{.duration = 1, .target = ObjectId{}}, *group, 0);
    EXPECT_TRUE(tweens.IsTweening(rect->gameObject().Id()));
    EXPECT_EQ(tweens.Kill(rect->gameObject().Id()), 2);
    // Outlasts the 1 s duration, so a tween that was still alive would show; the size stays at its
    // initial 100 by 100.
    Frames(12);
    EXPECT_EQ(rect->sizeDelta, (Vec2{100, 100}));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(PanelTweensTest, APathPassesThroughItsCanvasPoints) {
    rect->SetPosition({100, 100});
    PanelTweens::PositionPath(
        tweens, TweenDef{.duration = 1, .ease = Ease::Linear}, *rect,
        PathDef{.points = {{100, 100, 0}, {300, 500, 7}, {500, 100, 0}}, .type = PathType::Linear});
    // The two legs are equally long, so half of the time ends at the middle point. Its third
    // coordinate, 7, does not disturb the canvas position.
    Frames(5);
    EXPECT_NEAR(rect->Position().x, 300, 1.0f);
    EXPECT_NEAR(rect->Position().y, 500, 1.0f);
    Frames(6);
    EXPECT_NEAR(rect->Position().x, 500, 1e-3f);
    EXPECT_NEAR(rect->Position().y, 100, 1e-3f);
}
