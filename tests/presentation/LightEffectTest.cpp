/*
 * Checks two sparkle animations that grow and shrink an image close to its resting place.
 * LightEffect fires by itself on a random loop time, while LightEffectNoLoop plays once for each
 * DoAnim call and then deactivates its object. Both remember the original size before setting it
 * to zero, and the tests compare against that size and place. Because the draws are random, the
 * checks use ranges and not exact values.
 */
#include "presentation/LightEffect.h"

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/LightEffectNoLoop.h"

using namespace pl;

namespace {

// A power of two, so the step is exact in binary and repeated sums of it do not drift.
constexpr float kDt = 1.0f / 64;

struct Sparkles {
    Scene scene;
    GameObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    RectTransform& Sparkle(const std::string& name) {
        GameObject& go = scene.CreateObject(name, &canvasObject.transform());
        RectTransform& rect = go.AddComponent<RectTransform>();
        // The resting place and size that the tests repeat as literals; change them together.
        rect.anchoredPosition = {200, 300};
        rect.sizeDelta = {80, 60};
        return rect;
    }
    void Seconds(float s) {
        // Rounds to the nearest whole tick: 0.3 s x 64 = 19.2, which runs 19 ticks.
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) scene.Tick(kDt);
    }
};

}  // namespace

TEST(LightEffect, StartsShrunkWithItsLoopTimeDrawnAndSparklesNearItsPlace) {
    Sparkles s;
    RectTransform& rect = s.Sparkle("Glow");
    LightEffect& light = rect.gameObject().AddComponent<LightEffect>();
    s.scene.Tick(kDt);
    EXPECT_EQ(rect.sizeDelta, (Vec2{0, 0}));
    EXPECT_EQ(light.originalDeltaSize, (Vec2{80, 60}));
    EXPECT_GE(light.loopTime, 2.0f);
    EXPECT_LE(light.loopTime, 3.0f);
    EXPECT_GE(light.timeCounter, 0.0f);
    EXPECT_LE(light.timeCounter, light.loopTime);

    // Within one loop it fires: the image grows to between half and all of its size.
    float biggest = 0;
    // 3.5 s is 224 ticks. The longest loop is 3 s, so at least one sparkle starts in this time
    // with half a second left to grow.
    for (int i = 0; i < int(3.5f / kDt); ++i) {
        s.scene.Tick(kDt);
        biggest = std::max(biggest, rect.sizeDelta.x);
        EXPECT_LE(glm::length(rect.anchoredPosition - Vec2{200, 300}), 50.0f + 1e-3f);
    }
    // Half of the width 80 is 40; the small margin absorbs float rounding.
    EXPECT_GE(biggest, 40.0f - 1e-3f);
    EXPECT_LE(biggest, 80.0f + 1e-3f);
}

TEST(LightEffect, KeepsSparklingWhileTheGameIsPaused) {
    Sparkles s;
    RectTransform& rect = s.Sparkle("Glow");
    rect.gameObject().AddComponent<LightEffect>();
    // At time scale 0 no game time passes, so any growth has to come from real frame time.
    s.scene.Time().SetTimeScale(0);
    float biggest = 0;
    for (int i = 0; i < int(3.5f / kDt); ++i) {
        s.scene.Tick(kDt);
        biggest = std::max(biggest, rect.sizeDelta.x);
    }
    EXPECT_GT(biggest, 0.0f);
}

TEST(LightEffect, NeverSparklesOnAHiddenCanvas) {
    Sparkles s;
    RectTransform& rect = s.Sparkle("Glow");
    rect.gameObject().AddComponent<LightEffect>();
    s.canvas.SetEnabled(false);
    // Ten seconds cover more than three of the longest loops, so a sparkle that ignored the hidden
    // canvas would have fired.
    for (int i = 0; i < int(10.0f / kDt); ++i) {
        s.scene.Tick(kDt);
        ASSERT_EQ(rect.sizeDelta, (Vec2{0, 0}));
    }
}

TEST(LightEffectNoLoop, PlaysOnceWhenAskedAndHidesAgain) {
    Sparkles s;
    RectTransform& rect = s.Sparkle("Glow");
    LightEffectNoLoop& light = rect.gameObject().AddComponent<LightEffectNoLoop>();
    rect.gameObject().SetActive(false);
    // Activates the object and sets its starting size and place at once; the three checks below
    // run before any tick.
    light.DoAnim();
    EXPECT_TRUE(rect.gameObject().ActiveSelf());
    EXPECT_EQ(rect.sizeDelta, (Vec2{0, 0}));
    EXPECT_LE(glm::length(rect.anchoredPosition - Vec2{200, 300}), 50.0f + 1e-3f);
    // Growing takes at most `duration`, shrinking `duration` more.
    float biggest = 0;
    // 1.45 x 64 = 92.8 is cut to 92 ticks, about 1.44 s, which has to cover growing and shrinking
    // together.
    for (int i = 0; i < int(1.45f / kDt); ++i) {
        s.scene.Tick(kDt);
        biggest = std::max(biggest, rect.sizeDelta.x);
    }
    EXPECT_GT(biggest, 0.0f);
    EXPECT_LE(biggest, 80.0f + 1e-3f);
    EXPECT_FALSE(rect.gameObject().ActiveSelf());
    EXPECT_EQ(rect.sizeDelta, (Vec2{0, 0}));
    // The resting place stays the one it was made with.
    EXPECT_EQ(light.originalPos, (Vec2{200, 300}));
    EXPECT_EQ(light.originalDeltaSize, (Vec2{80, 60}));
}

TEST(LightEffectNoLoop, ASparkleHiddenBeforeItWokeStillKnowsItsSize) {
    Sparkles s;
    RectTransform& rect = s.Sparkle("Glow");
    // Inactive before the component is added, unlike the test above, so DoAnim has to record the
    // size itself before it shrinks the image to zero.
    rect.gameObject().SetActive(false);
    LightEffectNoLoop& light = rect.gameObject().AddComponent<LightEffectNoLoop>();
    light.DoAnim();
    EXPECT_EQ(light.originalDeltaSize, (Vec2{80, 60}));
    s.Seconds(0.3f);
    EXPECT_GT(rect.sizeDelta.x, 0.0f);
}
