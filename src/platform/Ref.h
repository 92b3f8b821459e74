#pragma once
// A reference to a scene object or one of its components that cannot dangle: it remembers
// the object's handle and answers null once that object has been destroyed.
//   Ref<DragableObject> r(obj);  ...  if (auto* d = r.Get()) d->Relocate();
#include <type_traits>

#include "platform/Assert.h"
#include "platform/ObjectId.h"

namespace pl {

class Scene;
class GameObject;
class Component;

bool SceneIsAlive(const Scene* scene, ObjectId id);
Scene* SceneOf(const GameObject& object);
Scene* SceneOf(const Component& component);
ObjectId IdOf(const GameObject& object);
ObjectId IdOf(const Component& component);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): refs stand in for pointers
        if (target) {
            ptr_ = target;
            scene_ = SceneOf(*target);
            id_ = IdOf(*target);
        }
    }
    Ref(T& target) : Ref(&target) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && SceneIsAlive(scene_, id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const {
        T* target = Get();
        PL_ASSERT(target != nullptr && "Ref<T>::operator* on a destroyed or empty target: test the ref (Get()) first.");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }

    // Compares identity, not liveness: a dead ref still equals the one it was copied from.
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_ && a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    Scene* scene_ = nullptr;
    ObjectId id_{};
};

}  // namespace pl
