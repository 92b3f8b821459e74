#pragma once
// Moves a position along a TweenPath built when the tween starts (from the value read
// then, through the given points), at constant speed: eased progress is the fraction of
// the path's length covered. Optionally turns the target to look along the path, toward
// the point `lookAhead` of the length further on (near the end: along the last stretch).
#include <vector>

#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"
#include "platform/TweenPath.h"

namespace pl {

class TweenPathDriver final : public TweenDriver {
public:
    TweenPathDriver(Getter<Vec3> get, Setter<Vec3> set, PathDef def, bool relative, Setter<Quat> orient);

    void Capture() override;
    void Apply(float e) override;

    const TweenPath& Path() const { return path_; }

private:
    Getter<Vec3> get_;
    Setter<Vec3> set_;
    Setter<Quat> orient_;
    PathDef def_;
    bool relative_;
    std::vector<Vec3> knots_;
    TweenPath path_;
};

}  // namespace pl
