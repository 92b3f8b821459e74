/*
 * Compares the easing curves with independently written formulas, then checks rules that hold
 * across whole groups of curves. The sample table pins exact values at chosen times, the end-point
 * test walks the enum by index, and the mirror test ties the Out and InOut variants back to their
 * In curve. Together they cover curves that have no row in the sample table. The last tests pin
 * the text names and the default curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Easing.h"

using namespace pl;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The expected value is kept in double, so the formula's own rounding is negligible beside that of
// the float curve being tested.
struct EaseSample {
    Ease ease;
    float t;
    double expected;  // Penner's closed form at t
};

// Each expected value is the closed form written out independently of the implementation.
const EaseSample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InSine, 0.5f, 1 - std::cos(0.5 * kPi / 2)},
    {Ease::OutSine, 0.5f, std::sin(0.5 * kPi / 2)},
    {Ease::InOutSine, 0.25f, -(std::cos(kPi * 0.25) - 1) / 2},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::OutQuad, 0.2f, 0.36},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InOutCubic, 0.75f, 0.9375},
    {Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
    {Ease::OutBack, 0.5f, 1 + 2.70158 * std::pow(-0.5, 3) + 1.70158 * std::pow(-0.5, 2)},
    {Ease::InOutBack, 0.25f, std::pow(0.5, 2) * ((1.70158 * 1.525 + 1) * 0.5 - 1.70158 * 1.525) / 2},
    {Ease::InCirc, 0.5f, 1 - std::sqrt(1 - 0.25)},
    {Ease::OutCirc, 0.5f, std::sqrt(1 - 0.25)},
    {Ease::InOutCirc, 0.25f, (1 - std::sqrt(1 - 0.25)) / 2},
    {Ease::InElastic, 0.5f, -std::pow(2, 10 * 0.5 - 10) * std::sin((10 * 0.5 - 10.75) * 2 * kPi / 3)},
    {Ease::OutElastic, 0.5f, std::pow(2, -10 * 0.5) * std::sin((10 * 0.5 - 0.75) * 2 * kPi / 3) + 1},
    {Ease::OutElastic, 0.1f, std::pow(2, -10 * 0.1) * std::sin((10 * 0.1 - 0.75) * 2 * kPi / 3) + 1},
    {Ease::OutBounce, 0.2f, 7.5625 * 0.2 * 0.2},
    {Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
    {Ease::OutBounce, 0.8f, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
    {Ease::OutBounce, 0.95f, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
    {Ease::InBounce, 0.5f, 1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
};

}  // namespace

TEST(Easing, MatchesPennerClosedForms) {
    for (const EaseSample& s : kSamples) {
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-5)
            << Easing::Name(s.ease) << " at " << s.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    // Casting the index relies on the enum running from 0 to kCount - 1 without gaps. A curve
    // added within that range is then covered here without an edit.
    for (int i = 0; i < Easing::kCount; ++i) {
        const Ease e = Ease(i);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0), 0) << Easing::Name(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1), 1) << Easing::Name(e);
        // It is the time that is clamped, not the result: between the ends a curve may leave 0..1,
        // as InBack does at 0.5 with about -0.088.
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, -0.5f), 0) << Easing::Name(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1.5f), 1) << Easing::Name(e);
        // NaN compares false with everything, so a plain range check can let it through; it has to
        // end up as 0.
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, std::nanf("")), 0) << Easing::Name(e);
    }
}

// Penner's families are built from one In curve: Out(t) = 1 - In(1 - t) and, for the first
// half, InOut(t) = In(2t) / 2. A wrong constant or sign in any variant breaks these.
TEST(Easing, OutAndInOutMirrorTheInCurve) {
    // One row holds the three variants of a curve. The flag switches off the halving check where
    // InOut is not a squeezed copy of In; the two mirror checks still run for those rows.
    struct Family {
        Ease in, out, inOut;
        bool inOutFromIn;  // InOutElastic uses its own period
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},  // InOutBack overshoots by 1.525x
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& f : families) {
        // The samples run 0.05, 0.15 and so on to 0.95, which avoids both ends and the joint at
        // 0.5.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            // For example, OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36.
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1 - Easing::Evaluate(f.in, 1 - t), 2e-5)
                << Easing::Name(f.out) << " at " << t;
            // Past the middle, 2 * t would exceed 1 and In would be clamped. Below it, InOutQuad
            // at 0.25 is 0.5 * 0.5 / 2 = 0.125.
            if (f.inOutFromIn && t < 0.5f) {
                EXPECT_NEAR(Easing::Evaluate(f.inOut, t), Easing::Evaluate(f.in, 2 * t) / 2, 2e-5)
                    << Easing::Name(f.inOut) << " at " << t;
            }
            // The second half mirrors the first around (0.5, 0.5).
            EXPECT_NEAR(Easing::Evaluate(f.inOut, 1 - t), 1 - Easing::Evaluate(f.inOut, t), 2e-5)
                << Easing::Name(f.inOut) << " at " << t;
        }
    }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < Easing::kCount; ++i) {
        const Ease e = Ease(i);
        const std::string_view name = Easing::Name(e);
        ASSERT_FALSE(name.empty());
        // This must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(Easing::FromName(name).has_value()) << name;
        EXPECT_EQ(*Easing::FromName(name), e) << name;
    }
    EXPECT_EQ(Easing::FromName("OutBack"), Ease::OutBack);
    // Lookup is exact: neither a change of case nor a trailing space is forgiven.
    EXPECT_FALSE(Easing::FromName("outback").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
    EXPECT_FALSE(Easing::FromName("OutBack ").has_value());
}

TEST(Easing, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }
