#pragma once
// A box centred on the object's origin, aligned with its axes.
#include "platform/Collider.h"

namespace pl {

struct BoxColliderDef {
    Vec3 size{1, 1, 1};  // full edge lengths before the object's scale
    bool isTrigger = false;
    float friction = 0.5f;
    float restitution = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : BoxCollider(BoxColliderDef{}) {}
    explicit BoxCollider(const BoxColliderDef& def);

    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

protected:
    ShapeDef BuildShape() const override;

private:
    Vec3 size_;
};

}  // namespace pl
