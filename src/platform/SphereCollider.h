#pragma once
// A sphere around the object's origin; its radius scales with the largest axis of the
// object's scale.
#include "platform/Collider.h"

namespace pl {

struct SphereColliderDef {
    float radius = 0.5f;
    bool isTrigger = false;
    float friction = 0.5f;
    float restitution = 0;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : SphereCollider(SphereColliderDef{}) {}
    explicit SphereCollider(const SphereColliderDef& def);

    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ShapeDef BuildShape() const override;

private:
    float radius_;
};

}  // namespace pl
