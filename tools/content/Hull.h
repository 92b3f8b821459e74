#pragma once
// Collider points for a template: a few extreme points of the mesh, enough for a convex
// hull that hugs the shape, few enough that the physics stays cheap.
#include <vector>

#include "content/MeshBuilder.h"

namespace pl::content {

class Hull {
public:
    // The mesh vertex furthest along each of `count` directions spread evenly over the
    // sphere, duplicates removed, in direction order.
    static std::vector<Vec3> SupportPoints(const MeshBuilder& mesh, int count = 24);
};

}  // namespace pl::content
