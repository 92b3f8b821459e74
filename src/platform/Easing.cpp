/*
 * Computes eased progress from a curve and a time, and converts between curves and their names.
 * Evaluate settles both ends first, so the formulas in its switch only see t strictly between 0
 * and 1. In-out curves run a squeezed "in" half up to t = 0.5 and a mirrored "out" half after it.
 * Nothing here keeps state.
 */
#include "platform/Easing.h"

#include <array>
#include <cmath>

namespace pl {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Penner's overshoot constant: about 10% past the target for the Back curves.
constexpr float kBack = 1.70158f;
// In-out halves the height of each side, so the constant is enlarged to keep the overshoot near
// 10%.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic period of 0.3 (in and out) and 0.45 (in-out) of the duration.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Must stay in the order of the Ease enum: FromName and Name use the position in this table as the
// enum's value.
constexpr std::array<std::string_view, Easing::kCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

// Whole powers by multiplication: std::pow is needlessly slow for them.
float Pow(float x, int n) {
    // Starts at x, so n must be at least 1; n = 0 would also give x.
    float r = x;
    for (int i = 1; i < n; ++i) r *= x;
    return r;
}

// Four parabolas of equal curvature that meet at height 1. Each later branch shifts t to the
// middle of its arc, and the added constant is that arc's lowest point. For t = 0.5 the second
// branch applies: t becomes about -0.0455, and 7.5625 * t * t + 0.75 is about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    // Exact ends need these returns: InExpo's formula would give 2^-10 rather than 0 at t = 0, and
    // OutExpo's would miss 1 by as much at t = 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Both halves meet at 0.5. t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
        // The higher powers below use the factors 4, 8 and 16 for the same join.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - Pow(2 - 2 * t, 2) / 2;

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - Pow(1 - t, 3);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Pow(2 - 2 * t, 3) / 2;

        case Ease::InQuart: return Pow(t, 4);
        case Ease::OutQuart: return 1 - Pow(1 - t, 4);
        case Ease::InOutQuart: return t < 0.5f ? 8 * Pow(t, 4) : 1 - Pow(2 - 2 * t, 4) / 2;

        case Ease::InQuint: return Pow(t, 5);
        case Ease::OutQuint: return 1 - Pow(1 - t, 5);
        case Ease::InOutQuint: return t < 0.5f ? 16 * Pow(t, 5) : 1 - Pow(2 - 2 * t, 5) / 2;

        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;

        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - Pow(2 - 2 * t, 2)) + 1) / 2;

        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
        // A decaying swing around 1: at t = 0.15 the sine is 1 and the result about 1.35.
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                            : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;

        // The subtracted square wins early on, so the curve first dips below 0: t = 0.5 gives
        // about -0.088.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }

        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half feeds OutBounce a full 0 to 1 range: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
        // about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
        if (kNames[size_t(i)] == name) return Ease(i);
    }
    return std::nullopt;
}

std::string_view Easing::Name(Ease ease) {
    const int i = int(ease);
    // The range check guards the table against a cast integer; such a value gets an empty name.
    return i >= 0 && i < kCount ? kNames[size_t(i)] : std::string_view{};
}

}  // namespace pl
