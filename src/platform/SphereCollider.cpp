/*
 * Checks the radius and describes the sphere to the Collider base as a ShapeDef.
 */
#include "platform/SphereCollider.h"

namespace pl {

SphereCollider::SphereCollider(const SphereColliderDef& def)
    : Collider(def.isTrigger, def.friction, def.restitution), radius_(def.radius > 0 ? def.radius : 0.5f) {}

void SphereCollider::SetRadius(float radius) {
    // The negated test also turns away NaN; the old radius then stays.
    if (!(radius > 0)) return;
    radius_ = radius;
    ShapeChanged();
}

ShapeDef SphereCollider::BuildShape() const {
    ShapeDef s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace pl
