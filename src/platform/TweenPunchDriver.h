#pragma once
// A punch: the value swings around its from-value, toward from + punch, `vibrato` full
// swings over the duration, with an amplitude that dies out linearly and is exactly zero
// at the end. Swings to the far side of the start are scaled by `elasticity`.
#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"

namespace pl {

class TweenPunchDriver final : public TweenDriver {
public:
    TweenPunchDriver(Getter<Vec3> get, Setter<Vec3> set, PunchDef def);

    // The swing factor at progress e: the value is from + punch * Swing(e).
    static float Swing(float e, int vibrato, float elasticity);

    void Capture() override;
    void Apply(float e) override;

private:
    Getter<Vec3> get_;
    Setter<Vec3> set_;
    PunchDef def_;
    Vec3 from_{0, 0, 0};
};

}  // namespace pl
