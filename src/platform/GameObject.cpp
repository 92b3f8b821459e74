/*
 * Keeps components in step with whether their object is active in the hierarchy. SetActive
 * compares that state before and after the change, and a real change runs down through the
 * children, calling Awake, OnEnable or OnDisable as needed. Attach brings a new component to the
 * same state. The awoken_ and live_ flags, shared with Component::SetEnabled, stop a callback from
 * running twice.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

namespace pl {

GameObject::GameObject(Scene& scene, ObjectId id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || o.destroyed_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // no callbacks run.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    OnHierarchyActiveChanged(wasActive);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.Children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    const bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
}

void GameObject::ActivateComponents() {
    // Index loop: Awake or OnEnable may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // This pointer survives growth of components_ in a callback, since only the owning
        // unique_ptrs move.
        Component* c = components_[i].get();
        if (!activeSelf_ || destroyed_ || !ActiveInHierarchy()) return;  // a callback turned us off
        if (!c->awoken_) {
            // Marked before the call, so a nested activation cannot run Awake again.
            c->awoken_ = true;
            c->Awake();
        }
        // Checked anew because Awake may have disabled the component or its object, or already
        // brought it live through SetEnabled.
        if (c->enabled_ && !c->live_ && ActiveInHierarchy()) {
            c->live_ = true;
            scene_.QueueStart(*c);
            c->OnEnable();
        }
    }
    const auto children = transform_.Children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        // A child switched off itself stays asleep along with its whole subtree.
        if (o.activeSelf_ && !o.destroyed_) o.ActivateComponents();
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Skips components that were disabled or not yet enabled, as they have no OnEnable to
        // balance.
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    const auto children = transform_.Children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        if (o.activeSelf_) o.DeactivateComponents();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    PL_ASSERT(!destroyed_ && "AddComponent on a destroyed object");
    Component* c = component.get();
    // Set before registration and Awake, because the component reaches its object, transform and
    // scene through owner_.
    c->owner_ = this;
    components_.push_back(std::move(component));
    scene_.RegisterComponent(*c);
    // On an inactive object Awake waits for ActivateComponents.
    if (ActiveInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->live_ && ActiveInHierarchy()) {
            c->live_ = true;
            scene_.QueueStart(*c);
            c->OnEnable();
        }
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    Transform* t = transform_.Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace pl
