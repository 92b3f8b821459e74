#pragma once
// An authored curve: keyframes with in and out tangents, cubic Hermite between them, as
// animation tools export them. Used as a custom easing (keys over time 0..1, value 0 at
// the start and 1 at the end, free to overshoot in between) or to sample any authored
// value over time.
//
// Outside the first and last key the curve holds the end values. A tangent that is not
// finite makes the segment a step: it holds the left key's value until the right key.
#include <initializer_list>
#include <vector>

namespace pl {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope (value per unit time) arriving at this key
    float outTangent = 0;  // slope leaving this key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; they are kept sorted by time (equal times keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: smoothstep from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // 0 for an empty curve.
    float Evaluate(float time) const;

private:
    void Sort();

    std::vector<Keyframe> keys_;
};

}  // namespace pl
