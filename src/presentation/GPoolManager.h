#pragma once
// The object pool. Everything the game makes and throws away many times per level
// (collectables, match effects, flying coins and stars, butterflies) is taken from here
// and handed back, so that play creates no scene objects once each template has enough
// instances.
//
//   GameObject* star = GPoolManager::I().Spawn(starPrefab);  // active, at the scene root
//   ...
//   GPoolManager::I().Despawn(star);                          // inactive, kept for reuse
//
// One ObjectPool per template, made on first use and kept as long as the manager. An
// instance is either handed out (in its pool's spawned list, active, wherever the caller
// put it) or stored (on its pool's stack, inactive, a child of the manager's object),
// never both; the pool never destroys one. Misuse by data or timing is logged, not fatal:
// spawning no template, returning nothing, or returning an object the pool did not hand
// out (including returning one twice).
#include <deque>
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/Singleton.h"

namespace pl {

class GameObject;
class Prefab;

class GPoolManager : public SingletonMono<GPoolManager> {
public:
    class ObjectPool {
    public:
        ObjectPool(const Prefab& templ, Scene& scene) : template_(&templ), scene_(scene) {}
        ObjectPool(const ObjectPool&) = delete;
        ObjectPool& operator=(const ObjectPool&) = delete;

        const Prefab* Template() const { return template_; }

        // The last stored instance, else a new one; recorded as handed out. Null when the
        // stored instance taken was destroyed behind the pool's back.
        GameObject* Get();
        // A new instance of the template (not recorded anywhere).
        GameObject* Create();
        // Moves a handed-out instance onto the stack; false if it was not handed out.
        bool Push(GameObject& obj);
        // Whether the pool handed out this instance and has not had it back.
        bool Check(const GameObject& obj) const;
        // Fills `buffer` (cleared first) with the instances handed out, in the order they
        // were, and returns it. Instances destroyed meanwhile are dropped from the pool.
        std::vector<Ref<GameObject>>& GetSpawned(std::vector<Ref<GameObject>>& buffer);

        size_t SpawnedCount() const { return _spawned.size(); }
        size_t StoredCount() const { return _objectPool.size(); }

    private:
        const Prefab* template_;
        Scene& scene_;
        std::vector<Ref<GameObject>> _objectPool;  // a stack: the last returned is reused first
        // A deque: returns mostly take the oldest first (bulk returns always do), and its
        // front erase keeps that O(1) where a vector would shift the whole list each time.
        std::deque<Ref<GameObject>> _spawned;
    };

    // An active instance of the template at the scene root, its world placement left as it
    // was (the caller places it). Null, with "Error Unable Spawn null Object", for none.
    GameObject* Spawn(const Prefab* templ);
    // Returns one instance to its pool.
    void Despawn(GameObject* instance);
    // Returns every handed-out instance of one template.
    void DespawnAll(const Prefab* templ);
    // Returns every handed-out instance of every template.
    void DespawnEverything();
    // The common return step: deactivate, store under the manager, move to the stack. The
    // instance must be one `pool` handed out.
    void DespawnAndReset(ObjectPool& pool, GameObject& instance);

    // In creation order; unique_ptr so a pool stays put while a callback adds another.
    const std::vector<std::unique_ptr<ObjectPool>>& Pools() const { return m_Pools; }
    // The first pool of the template, or null.
    ObjectPool* FindPool(const Prefab* templ) const;

private:
    void ReturnAllOf(ObjectPool& pool);

    std::vector<std::unique_ptr<ObjectPool>> m_Pools;
    std::vector<Ref<GameObject>> m_Buffer;
};

}  // namespace pl
