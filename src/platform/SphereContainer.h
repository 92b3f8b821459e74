#pragma once
// The ball's glass: keeps the dynamic bodies released inside it within a sphere around
// this object, following the object's position and rotation (see SphereContainerDef for
// what it holds and how its pull works). Put it on the ball root; the objects in the ball
// are children of the root, so turning the root turns them and the container together.
//
// Why not a triangle-mesh sphere: every body near it then runs a hull-against-triangles
// test per triangle it overlaps, and a surface of zero thickness lets a fast body through
// between two steps. The wall here is exact for a sphere, costs a few vertex tests per
// body touching it and pushes back even a body that got its centre past the glass.
#include "platform/Component.h"
#include "platform/PhysicsWorld.h"

namespace pl {

class SphereContainer : public Component {
public:
    SphereContainer() = default;
    explicit SphereContainer(const SphereContainerDef& def) : def_(def) {}

    const SphereContainerDef& Def() const { return def_; }
    float Radius() const { return def_.radius; }
    void SetRadius(float radius);
    float Pull() const { return def_.pull; }
    void SetPull(float pull);

    // Whether a world point lies inside the sphere.
    bool Contains(const Vec3& worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Push();

    SphereContainerDef def_;
    ContainerId id_;
};

}  // namespace pl
