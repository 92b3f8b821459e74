#pragma once
// An authored curve on a scene object: a chain of anchors, each with an incoming and an
// outgoing handle, joined by cubic Bezier segments (anchor, its outgoing handle, the next
// anchor's incoming handle, the next anchor). Anchors and handles are in the object's own
// space, so moving, turning or scaling the object carries the whole curve with it.
//
//   auto& path = go.AddComponent<BezierPath>();
//   path.SetAnchors({{.position = {0, 0, 0}, .handleOut = {1, 2, 0}},
//                    {.position = {4, 6, 0}, .handleIn = {-1, -1, 0}}});
//   Vec3 halfway = path.GetPointAt(0.5f);  // world position
//
// GetPointAt(t) addresses the chain by fractions of its length, but only from segment to
// segment: each segment's length is measured with 10 straight steps, t picks the segment
// whose share of the total length it falls into, and within that segment the point is the
// Bezier point at the same share of the segment's own parameter (not of its arc length).
// t <= 0 gives the first anchor, t >= 1 the last. A chain with no anchors answers the
// object's position; one whose length is zero answers its first anchor.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/JsonFwd.h"
#include "platform/MathTypes.h"

namespace pl {

struct BezierAnchor {
    Vec3 position{0, 0, 0};
    // Offsets from `position`, in the same space: the curve arrives along handleIn and leaves
    // along handleOut. Zero handles make straight segments.
    Vec3 handleIn{0, 0, 0};
    Vec3 handleOut{0, 0, 0};
};

class BezierPath : public Component {
public:
    // Straight steps per segment for its length.
    static constexpr int kLengthSamples = 10;

    BezierPath() = default;
    explicit BezierPath(std::vector<BezierAnchor> anchors);

    const std::vector<BezierAnchor>& Anchors() const { return anchors_; }
    void SetAnchors(std::vector<BezierAnchor> anchors);

    // World position at fraction t of the chain (see the top of this file).
    Vec3 GetPointAt(float t) const;
    // The same in the object's own space.
    Vec3 GetLocalPointAt(float t) const;
    // Point of segment `segment` (from anchor `segment` to the next) at its parameter u.
    Vec3 SegmentPoint(size_t segment, float u) const;
    // Sum of the segments' measured lengths, in the object's own space.
    float Length() const;

    // Reads anchors from data: [{"position": [x, y, z], "in": [x, y, z], "out": [x, y, z]}, ...]
    // with "in" and "out" optional (zero). False, with `why` saying which entry and what is
    // wrong, for anything else; `out` is left untouched then.
    static bool ReadAnchors(const Json& data, std::vector<BezierAnchor>& out, std::string& why);

private:
    void Measure() const;

    std::vector<BezierAnchor> anchors_;
    // cumulative_[s]: length from the first anchor to the end of segment s. Measured on the
    // first query after the anchors change.
    mutable std::vector<float> cumulative_;
    mutable bool measured_ = false;
};

}  // namespace pl
