#include "platform/BoxCollider.h"

namespace pl {

namespace {
// A box needs some thickness on every axis for contacts to find a side.
Vec3 Sanitize(const Vec3& size) { return glm::max(size, Vec3{1e-3f}); }
}  // namespace

BoxCollider::BoxCollider(const BoxColliderDef& def)
    : Collider(def.isTrigger, def.friction, def.restitution), size_(Sanitize(def.size)) {}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = Sanitize(size);
    ShapeChanged();
}

ShapeDef BoxCollider::BuildShape() const {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

}  // namespace pl
