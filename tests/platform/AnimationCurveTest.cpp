/*
 * Checks how a curve is evaluated: by cubic Hermite interpolation between neighbouring keys, with
 * the end values held outside them. Keys are written as time, value, in tangent, out tangent, and
 * are kept in time order however they are given.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/AnimationCurve.h"

using namespace pl;

TEST(AnimationCurve, HermiteBetweenKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"linear", AnimationCurve::Linear(0, 0, 1, 1), 0.3f, 0.3f},
        {"linear over a longer span", AnimationCurve::Linear(0, 2, 4, 10), 1, 4},
        // Flat ends: smoothstep 3s^2 - 2s^3.
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Steep start: h10(0.5) * 2 + h01(0.5) = 0.125 * 2 + 0.5.
        {"out tangent 2", AnimationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
        // Slopes are per unit time: over a span of 2 a slope of 1 between (0,0) and (2,2) is a
        // straight line; forgetting to scale by the span gives 0.40625 at 0.5.
        {"tangent scaled by span", AnimationCurve{{0, 0, 1, 1}, {2, 2, 1, 1}}, 0.5f, 0.5f},
        {"second segment", AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, -1}, {2, 0, -1, -1}}, 1.5f, 0.5f},
    };
    // In the last case the middle key arrives with slope 1 and leaves with slope -1. Using its in
    // tangent for the second segment would give 0.75 instead of 0.5.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6) << c.name;
}

TEST(AnimationCurve, HoldsEndValuesOutsideItsKeys) {
    const AnimationCurve c{{0.2f, 3, 0, 0}, {0.8f, 7, 0, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 7);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 7);
    // A curve without keys answers 0, and one with a single key answers that key's value.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{1, 4, 0, 0}}.Evaluate(0.5f)), 4);
}

TEST(AnimationCurve, SortsKeysGivenOutOfOrder) {
    AnimationCurve c{{1, 1, 1, 1}, {0, 0, 1, 1}};
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.25f, 1e-6);
    // The new key must be slotted in between the two others, not appended, because evaluation
    // looks for neighbours in time.
    c.AddKey({0.5f, 2, 0, 0});
    EXPECT_FLOAT_EQ(c.Keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve c{{0, 1, 0, inf}, {1, 5, inf, 0}};
    // The left value holds right up to the next key, whose own value counts from its exact time.
    // Putting an infinite slope through the Hermite formula would not give a finite number.
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
}
