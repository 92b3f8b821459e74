#pragma once
// Reduces a point cloud (a template's "hull" or a mesh's vertices) to a few extreme points
// for a convex collider. Collision cost grows with every hull point and the pile in the
// ball holds up to ~150 bodies, so colliders keep about 24 points: the support points of
// evenly spread directions, which are always true vertices of the input's hull (the
// reduced hull never pokes outside the object, it only rounds off small corners).
#include <span>
#include <vector>

#include "platform/MathTypes.h"

namespace pl {

struct Mesh;

class ConvexHullPoints {
public:
    static constexpr int kDefaultMaxPoints = 24;

    // At most maxPoints points of the input, in a deterministic order. Non-finite points
    // are dropped. A cloud that has no more distinct points than maxPoints comes back
    // deduplicated and otherwise whole.
    static std::vector<Vec3> Reduce(std::span<const Vec3> points, int maxPoints = kDefaultMaxPoints);
    static std::vector<Vec3> FromMesh(const Mesh& mesh, int maxPoints = kDefaultMaxPoints);

    // Whether the points span a volume (at least four, not all in one plane); a flat or
    // empty cloud cannot make a hull.
    static bool SpansVolume(std::span<const Vec3> points, float epsilon = 1e-4f);
};

}  // namespace pl
