/*
 * Stores local position, rotation and scale, and derives the world matrix and rotation from them
 * on demand. Setters change the local values and call MarkDirty, which passes staleness down to
 * the children; world reads go through LocalToWorld, which refreshes the parent chain before its
 * own cache. World setters convert through the parent before storing. Reparenting moves the object
 * between child lists or the scene's root list, then re-marks its subtree.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

void Transform::MarkDirty() {
    // Children inherit our placement, so their caches go stale with ours. Stop early when
    // already dirty: the subtree below is then dirty too.
    if (dirty_) {
        ++version_;
        return;
    }
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // Products of many small turns drift from unit length, and mat4_cast expects a unit
    // quaternion.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, a 90 degree turn
        // about Z and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and
        // then (5, 2, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_) {
            // Refreshing the parent first means a clean transform has only clean ancestors, the
            // rule MarkDirty's early stop depends on.
            world_ = parent_->LocalToWorld() * local;
            worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        localPosition_ = Vec3(parent_->WorldToLocal() * Vec4(p, 1));
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

Quat Transform::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
    // World is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = EulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return;
    const Quat r = glm::angleAxis(degrees * kDegToRad, axis / len);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Translate(const Vec3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is rotated but not scaled, so (0, 0, 1) moves one world unit along Forward at
        // any scale.
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    } else {
        owner_.GetScene().RemoveRoot(owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    PL_ASSERT((parent == nullptr || !parent->IsChildOf(*this)) && "SetParent would make a cycle");
    PL_ASSERT((parent == nullptr || &parent->owner_.GetScene() == &owner_.GetScene()) &&
              "SetParent across scenes");
    // Read before the links change; afterwards these would be computed from the new parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = owner_.ActiveInHierarchy();

    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        owner_.GetScene().AddRoot(owner_);
    }
    dirty_ = false;  // force the whole subtree to be re-marked
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 gives local 3; a zero parent axis keeps the
        // world value instead of dividing.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale(Vec3{safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    owner_.OnHierarchyActiveChanged(wasActive);
}

int Transform::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.GetScene().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : owner_.GetScene().RootTransformsMutable();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts after the removal: moving A to 1 in A, B, C leaves B, C and gives B, A, C.
    // Larger values clamp to the end.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at the transform itself, so it counts as its own child and SetParent's assert
// rejects self-parenting too.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    // A match deep under the first child wins over a direct second child.
    for (Transform* c : children_) {
        if (c->owner_.Name() == name) return c;
        if (Transform* f = c->Find(name)) return f;
    }
    return nullptr;
}

}  // namespace pl
