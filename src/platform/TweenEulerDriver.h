#pragma once
// Drives a rotation toward an end given in Euler degrees (the game's Z, X, Y convention).
// Shortest slerps to the end rotation; Euler interpolates the angles from the from-
// rotation's own angles (each in [0, 360)), so an end of (0, 360, 0) from rest spins once.
// Relative ends are composed after the from-rotation (Shortest) or added to its angles.
#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"

namespace pl {

class TweenEulerDriver final : public TweenDriver {
public:
    TweenEulerDriver(Getter<Quat> get, Setter<Quat> set, Vec3 endDegrees, RotateMode mode, bool relative);

    void Capture() override;
    void Apply(float e) override;

private:
    Getter<Quat> get_;
    Setter<Quat> set_;
    Vec3 endDegrees_;
    RotateMode mode_;
    bool relative_;
    Quat fromQ_{1, 0, 0, 0};
    Quat toQ_{1, 0, 0, 0};
    Vec3 fromE_{0, 0, 0};
    Vec3 toE_{0, 0, 0};
};

}  // namespace pl
