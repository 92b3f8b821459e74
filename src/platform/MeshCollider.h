#pragma once
// Collides as a mesh. Convex (the usual case, and the only one a Rigidbody can simulate):
// the convex hull of at most maxHullPoints extreme points of the mesh or of a template's
// "hull". Not convex: the mesh's triangles, for static scenery; on a dynamic Rigidbody it
// falls back to the hull.
//
// The points are data: a cloud that cannot make a hull (fewer than four points, flat,
// empty) is logged and the object collides as a sphere around its points instead.
// Reducing a big mesh costs a little; when many instances share one template, reduce once
// with ConvexHullPoints and hand every instance the small result. Until points or a mesh
// are given it collides as a sphere of radius 0.5.
#include <span>
#include <vector>

#include "platform/Collider.h"
#include "platform/ConvexHullPoints.h"

namespace pl {

struct Mesh;

struct MeshColliderDef {
    bool convex = true;
    bool isTrigger = false;
    float friction = 0.5f;
    float restitution = 0;
    int maxHullPoints = ConvexHullPoints::kDefaultMaxPoints;
};

class MeshCollider : public Collider {
public:
    MeshCollider() : MeshCollider(MeshColliderDef{}) {}
    explicit MeshCollider(const MeshColliderDef& def);

    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    // Hull points in the object's local space (a template's "hull").
    void SetHullPoints(std::span<const Vec3> points);
    // The most points a hull is reduced to; takes effect with the next points or mesh.
    void SetMaxHullPoints(int maxPoints) { maxHullPoints_ = maxPoints; }
    // The mesh's hull for convex use, and its triangles for non-convex use.
    void SetMesh(const Mesh& mesh);
    // The reduced points in use (empty until points or a mesh were given).
    const std::vector<Vec3>& HullPoints() const { return hull_; }

protected:
    ShapeDef BuildShape() const override;

private:
    void ValidateHull();

    bool convex_;
    int maxHullPoints_;
    std::vector<Vec3> hull_;
    bool hullUsable_ = false;
    std::vector<Vec3> triangleVertices_;
    std::vector<uint32_t> triangleIndices_;
};

}  // namespace pl
