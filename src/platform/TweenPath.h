#pragma once
// A 3D path through knots, Catmull-Rom or straight, walked at constant speed: positions
// are addressed by arc length (or its fraction), mapped to the curve's own parameter
// through a table of `resolution` samples per segment. The path passes exactly through
// every knot. Ends use mirrored phantom knots, so the first and last segments leave and
// arrive along their chords.
//
// Build reuses the storage of an earlier Build; Reserve lets a caller pay for it up front.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/TweenDef.h"

namespace pl {

class TweenPath {
public:
    void Reserve(size_t knots, int resolution);
    // Fewer than one knot makes an empty path that stays at the origin. Knots closer than
    // 1e-6 to the previous one are dropped (a zero-length segment has no direction).
    void Build(std::span<const Vec3> knots, PathType type, int resolution);

    float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    size_t KnotCount() const { return knots_.size(); }
    const Vec3& Knot(size_t i) const { return knots_[i]; }
    // Arc length from the start to knot i.
    float KnotDistance(size_t i) const;

    Vec3 PointAtDistance(float distance) const;
    // u in [0, 1] of the whole length, clamped.
    Vec3 PointAtFraction(float u) const { return PointAtDistance(u * Length()); }

private:
    Vec3 Evaluate(size_t segment, float t) const;

    std::vector<Vec3> knots_;
    // cumulative_[k]: arc length at sample k; segment s holds samples s*res .. (s+1)*res.
    std::vector<float> cumulative_;
    PathType type_ = PathType::CatmullRom;
    int resolution_ = 10;
};

}  // namespace pl
