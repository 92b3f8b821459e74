#include "presentation/GPoolManager.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"

namespace pl {

namespace {
constexpr const char* kSpawnNull = "Error Unable Spawn null Object";
constexpr const char* kDespawnNull = "Error Unable Despawn null Object";
constexpr const char* kDespawnUnknown = "Unknown Despawn Object";
}  // namespace

// ---------------------------------------------------------------------------------------
// ObjectPool

GameObject* GPoolManager::ObjectPool::Get() {
    GameObject* obj = nullptr;
    if (!_objectPool.empty()) {
        obj = _objectPool.back().Get();
        _objectPool.pop_back();
        if (!obj) return nullptr;
    } else {
        obj = Create();
    }
    _spawned.emplace_back(obj);
    return obj;
}

GameObject* GPoolManager::ObjectPool::Create() { return &template_->Instantiate(scene_); }

bool GPoolManager::ObjectPool::Push(GameObject& obj) {
    auto it =
        std::find_if(_spawned.begin(), _spawned.end(), [&](const Ref<GameObject>& r) { return r.Id() == obj.Id(); });
    if (it == _spawned.end()) return false;
    _spawned.erase(it);
    _objectPool.emplace_back(obj);
    return true;
}

bool GPoolManager::ObjectPool::Check(const GameObject& obj) const {
    return std::any_of(_spawned.begin(), _spawned.end(), [&](const Ref<GameObject>& r) { return r.Id() == obj.Id(); });
}

std::vector<Ref<GameObject>>& GPoolManager::ObjectPool::GetSpawned(std::vector<Ref<GameObject>>& buffer) {
    std::erase_if(_spawned, [](const Ref<GameObject>& r) { return !r; });
    buffer.clear();
    buffer.insert(buffer.end(), _spawned.begin(), _spawned.end());
    return buffer;
}

// ---------------------------------------------------------------------------------------
// Manager

GPoolManager::ObjectPool* GPoolManager::FindPool(const Prefab* templ) const {
    for (const auto& pool : m_Pools) {
        if (pool->Template() == templ) return pool.get();
    }
    return nullptr;
}

GameObject* GPoolManager::Spawn(const Prefab* templ) {
    if (!templ) {
        scene().GetLog().Error(kSpawnNull);
        return nullptr;
    }
    GameObject* obj = nullptr;
    if (ObjectPool* pool = FindPool(templ)) obj = pool->Get();
    if (!obj) {
        // A stored instance destroyed behind the pool's back leaves its pool short; a new
        // pool for the template is started and the old one is still found first next time.
        m_Pools.push_back(std::make_unique<ObjectPool>(*templ, scene()));
        obj = m_Pools.back()->Get();
    }
    obj->SetActive(true);
    obj->transform().SetParent(nullptr, true);
    return obj;
}

void GPoolManager::Despawn(GameObject* instance) {
    if (!instance || instance->IsDestroyed()) {
        scene().GetLog().Error(kDespawnNull);
        return;
    }
    bool found = false;
    // Index loop, not iterators: a return step's OnDisable may spawn and so add a pool.
    for (size_t i = 0; i < m_Pools.size(); ++i) {
        ObjectPool& pool = *m_Pools[i];
        if (pool.Check(*instance)) {
            found = true;
            DespawnAndReset(pool, *instance);
        }
    }
    if (!found) scene().GetLog().Error(kDespawnUnknown);
}

void GPoolManager::DespawnAll(const Prefab* templ) {
    if (!templ) {
        scene().GetLog().Error(kDespawnNull);
        return;
    }
    ObjectPool* pool = FindPool(templ);
    if (!pool) {
        scene().GetLog().Error(kDespawnUnknown);
        return;
    }
    ReturnAllOf(*pool);
}

void GPoolManager::DespawnEverything() {
    for (size_t i = 0; i < m_Pools.size(); ++i) ReturnAllOf(*m_Pools[i]);
}

void GPoolManager::DespawnAndReset(ObjectPool& pool, GameObject& instance) {
    PL_ASSERT(pool.Check(instance) && "DespawnAndReset of an instance this pool did not hand out: use Despawn");
    instance.SetActive(false);
    instance.transform().SetParent(&transform(), true);
    pool.Push(instance);
}

void GPoolManager::ReturnAllOf(ObjectPool& pool) {
    // The walk goes over a copy, since each return step shrinks the spawned list. The copy
    // lives in the one shared buffer; it is taken out for the walk so that a return nested
    // in a callback (an OnDisable that empties another template) gets a list of its own
    // instead of overwriting this one.
    std::vector<Ref<GameObject>> work;
    work.swap(m_Buffer);
    pool.GetSpawned(work);
    for (const Ref<GameObject>& ref : work) {
        // Re-checked: an earlier return's callbacks may have returned or destroyed it.
        if (GameObject* obj = ref.Get(); obj && pool.Check(*obj)) DespawnAndReset(pool, *obj);
    }
    work.clear();
    if (work.capacity() > m_Buffer.capacity()) m_Buffer.swap(work);
}

}  // namespace pl
