#pragma once
// Drives a float, Vec2, Vec3, Color or Quat through a getter/setter pair: straight
// interpolation (unclamped, so overshooting easings overshoot the value too), slerp the
// short way round for rotations. A relative tween adds the end value to the from-value
// (for rotations: composes it after the from-rotation).
#include <type_traits>
#include <utility>

#include "platform/MathTypes.h"
#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"

namespace pl {

template <class T>
class TweenValueDriver final : public TweenDriver {
public:
    TweenValueDriver(Getter<T> get, Setter<T> set, T end, bool relative)
        : get_(std::move(get)), set_(std::move(set)), end_(end), relative_(relative) {}

    void Capture() override {
        from_ = get_();
        to_ = relative_ ? Offset(from_, end_) : end_;
    }
    void Apply(float e) override { set_(Interpolate(from_, to_, e)); }

private:
    static T Offset(const T& from, const T& by) {
        if constexpr (std::is_same_v<T, Quat>) {
            return from * by;
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color{from.r + by.r, from.g + by.g, from.b + by.b, from.a + by.a};
        } else {
            return from + by;
        }
    }
    static T Interpolate(const T& a, const T& b, float e) {
        if constexpr (std::is_same_v<T, Quat>) {
            return glm::slerp(a, b, e);
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color::Lerp(a, b, e);
        } else {
            return a + (b - a) * e;
        }
    }

    Getter<T> get_;
    Setter<T> set_;
    T end_;
    bool relative_;
    T from_{};
    T to_{};
};

}  // namespace pl
