/*
 * Turns points or a mesh into a collision shape. SetHullPoints and SetMesh store a reduced hull,
 * have ValidateHull check it, then announce the change through ShapeChanged. BuildShape picks
 * triangles, hull or sphere from that stored state and from the attached body as it is at the time
 * of the call.
 */
#include "platform/MeshCollider.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace pl {

// A limit below 4 becomes 4, since fewer points cannot enclose a volume.
MeshCollider::MeshCollider(const MeshColliderDef& def)
    : Collider(def.isTrigger, def.friction, def.restitution),
      convex_(def.convex),
      maxHullPoints_(def.maxHullPoints < 4 ? 4 : def.maxHullPoints) {}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::SetHullPoints(std::span<const Vec3> points) {
    hull_ = ConvexHullPoints::Reduce(points, maxHullPoints_);
    // Triangles of an earlier mesh must go, or a non-convex collider would still take its shape
    // from them.
    triangleVertices_.clear();
    triangleIndices_.clear();
    ValidateHull();
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    hull_ = ConvexHullPoints::FromMesh(mesh, maxHullPoints_);
    triangleVertices_.clear();
    triangleVertices_.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) triangleVertices_.push_back(v.position);
    triangleIndices_ = mesh.indices;
    // BuildShape reads hullUsable_, so the check has to come before the change is announced.
    ValidateHull();
    ShapeChanged();
}

void MeshCollider::ValidateHull() {
    hullUsable_ = ConvexHullPoints::SpansVolume(hull_);
    if (!hullUsable_) {
        scene().GetLog().Warning("MeshCollider on '" + gameObject().Name() + "': " + std::to_string(hull_.size()) +
                                 " hull points span no volume; colliding as a sphere");
    }
}

ShapeDef MeshCollider::BuildShape() const {
    ShapeDef s;
    const Rigidbody* rb = AttachedRigidbody();
    const bool dynamic = rb && !rb->IsKinematic();
    if (!convex_ && !dynamic && !triangleIndices_.empty()) {
        s.kind = ShapeKind::TriangleMesh;
        s.points = triangleVertices_;
        s.indices = triangleIndices_;
        return s;
    }
    if (hullUsable_) {
        s.kind = ShapeKind::ConvexHull;
        s.points = hull_;
        return s;
    }
    // Fallback: a sphere reaching the farthest point, or a unit-sized one without points.
    s.kind = ShapeKind::Sphere;
    // Distances are taken from the object's origin, where the sphere is centred: points 1 and 3
    // units away give radius 3.
    float r = 0;
    for (const Vec3& p : hull_) r = std::max(r, glm::length(p));
    s.radius = r > 1e-3f ? r : 0.5f;
    return s;
}

}  // namespace pl
