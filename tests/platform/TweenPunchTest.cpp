/*
 * Tests tweens that swing a value out along a punch vector and let it die away on the value it
 * started from. The first test runs the position, scale and rotation punches through one table,
 * sampling in very fine frames and tracking the largest distance from the start. The second checks
 * the swing function by itself, without a scene, against values worked out by hand. The last
 * punches a plain vector and watches that it never goes below its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "TweenFixture.h"
#include "platform/GameObject.h"
#include "platform/TweenPunchDriver.h"

using namespace pl;
using pl::test::TweenFixture;

// Separate suite name on the unchanged fixture.
class PunchTweenTest : public TweenFixture {};

TEST_F(PunchTweenTest, PunchesSwingAndReturnExactlyToTheStart) {
    // Pairs the call that starts a punch with the getter that reads the punched value, so one loop
    // can check three different properties.
    struct Case {
        const char* name;
        std::function<TweenId(TweenService&, Transform&)> start;
        std::function<Vec3(const Transform&)> read;
        Vec3 punch;
    };
    const Case cases[] = {
        {"position",
         [](TweenService& s, Transform& t) {
             return s.PunchPosition(TweenDef{.duration = 0.3f}, t, PunchDef{.punch = {0, 1, 0}});
         },
         [](const Transform& t) { return t.LocalPosition(); }, {0, 1, 0}},
        {"scale",
         [](TweenService& s, Transform& t) {
             return s.PunchScale(TweenDef{.duration = 0.1f}, t, PunchDef{.punch = {0, 0.1f, 0}});
         },
         [](const Transform& t) { return t.LocalScale(); }, {0, 0.1f, 0}},
        {"rotation",
         [](TweenService& s, Transform& t) {
             return s.PunchRotation(TweenDef{.duration = 0.3f, .ease = Ease::Linear}, t,
                                    PunchDef{.punch = {0, 0, 20}, .vibrato = 5});
         },
         [](const Transform& t) { return t.LocalEulerAngles(); }, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no tween or transform state carries over.
        Scene s;
        GameObject& go = s.CreateObject("punched");
        Transform& t = go.transform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale({2, 2, 2});
        t.SetLocalEulerAngles({0, 30, 30});  // the roll swings 10..50: no wrap at 0
        // Read back through the same getter as the later samples, so any conversion on the way in
        // cancels out.
        const Vec3 start = c.read(t);
        const Vec3 dir = glm::normalize(c.punch);
        float furthest = 0;
        c.start(s.Tweens(), t);
        // Fine frames, so that the sampling sees the peaks of ten swings in 0.1 s.
        for (int i = 0; i < 400; ++i) {
            // 400 frames of 0.001 s make 0.4 s, past the longest punch of 0.3 s, so the checks
            // after the loop see a finished tween.
            s.Tick(0.001f);
            // Projects the offset on the punch direction; the absolute value makes back swings
            // count as well.
            furthest = std::max(furthest, std::fabs(glm::dot(c.read(t) - start, dir)));
        }
        EXPECT_GT(furthest, 0.5f * glm::length(c.punch)) << c.name << ": it swings";
        // The extra 0.1 percent only absorbs rounding.
        EXPECT_LE(furthest, glm::length(c.punch) * 1.001f) << c.name << ": never past the punch";
        EXPECT_LT(glm::length(c.read(t) - start), 1e-3f) << c.name << ": back on the start";
        EXPECT_FALSE(s.Tweens().IsTweening(go.Id())) << c.name;
    }
}

TEST(TweenPunchDriver, VibratoCountsSwingsAndElasticityScalesTheBackSwing) {
    // Swing(t) = sin(2 pi v t) (1 - t): 2v - 1 sign changes inside (0, 1) for v full swings.
    for (int vibrato : {1, 3, 10}) {
        int changes = 0;
        // Starts just after 0, where the swing is exactly zero and has no sign to compare.
        float prev = TweenPunchDriver::Swing(0.0005f, vibrato, 1);
        for (int i = 1; i < 2000; ++i) {
            // The half step keeps samples off the zero crossings: for one swing the crossing at
            // 0.5 falls between 999.5 / 2000 and 1000.5 / 2000.
            const float s = TweenPunchDriver::Swing((i + 0.5f) / 2000, vibrato, 1);
            if ((s < 0) != (prev < 0)) ++changes;
            prev = s;
        }
        // For 3 swings the sine is zero at 1/6, 2/6, 3/6, 4/6 and 5/6, which makes 5 changes.
        EXPECT_EQ(changes, 2 * vibrato - 1) << "vibrato " << vibrato;
    }
    // A quarter of the first swing, then the first back swing.
    EXPECT_NEAR(TweenPunchDriver::Swing(0.125f, 2, 1), 0.875f, 1e-5);
    // 0.375 * 2 is three quarters of a swing, where the sine is -1; the fade leaves 1 - 0.375 =
    // 0.625 of it.
    EXPECT_NEAR(TweenPunchDriver::Swing(0.375f, 2, 1), -0.625f, 1e-5);
    // Elasticity multiplies only the negative half: -0.625 * 0.5. At 0, as in the next check, the
    // back swing is flat.
    EXPECT_NEAR(TweenPunchDriver::Swing(0.375f, 2, 0.5f), -0.3125f, 1e-5);
    EXPECT_FLOAT_EQ(TweenPunchDriver::Swing(0.375f, 2, 0), 0);
    // At 1 the fade factor is zero and at 0 the sine is, so a punch joins its start value without
    // a jump at both ends.
    EXPECT_FLOAT_EQ(TweenPunchDriver::Swing(1, 7, 1), 0);
    EXPECT_FLOAT_EQ(TweenPunchDriver::Swing(0, 7, 1), 0);
}

TEST_F(PunchTweenTest, PunchWithoutElasticityNeverCrossesTheStart) {
    Vec3 v{0, 0, 0};
    float lowest = 0;
    tweens.Punch(TweenDef{.duration = 0.5f, .ease = Ease::Linear}, [&] { return v; }, [&](const Vec3& x) { v = x; },
                 PunchDef{.punch = {1, 0, 0}, .vibrato = 4, .elasticity = 0});
    // 0.6 s in total, so the 0.5 s punch is over before the final value is checked.
    for (int i = 0; i < 60; ++i) {
        scene.Tick(1.0f / 100);
        lowest = std::min(lowest, v.x);
    }
    // The minimum began at 0, so this fails as soon as one sample was negative.
    EXPECT_GE(lowest, 0);
    EXPECT_FLOAT_EQ(v.x, 0);
}
