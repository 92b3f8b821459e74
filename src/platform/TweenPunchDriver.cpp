/*
 * Swings a Vec3 around its start along a fading sine: Capture must store that start before Apply
 * adds the punch scaled by Swing, which is zero at both ends.
 */
#include "platform/TweenPunchDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pl {

TweenPunchDriver::TweenPunchDriver(Getter<Vec3> get, Setter<Vec3> set, PunchDef def)
    : get_(std::move(get)), set_(std::move(set)), def_(def) {}

float TweenPunchDriver::Swing(float e, int vibrato, float elasticity) {
    const float t = std::clamp(e, 0.0f, 1.0f);
    if (t >= 1) return 0;  // land exactly on the start value, whatever sin(2 pi n) rounds to
    const float swings = float(std::max(vibrato, 1));
    // With one swing, t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -1 * 0.25 = -0.25.
    const float s = std::sin(2 * 3.14159265358979f * swings * t) * (1 - t);
    return s < 0 ? s * std::clamp(elasticity, 0.0f, 1.0f) : s;
}

void TweenPunchDriver::Capture() { from_ = get_(); }

void TweenPunchDriver::Apply(float e) { set_(from_ + def_.punch * Swing(e, def_.vibrato, def_.elasticity)); }

}  // namespace pl
