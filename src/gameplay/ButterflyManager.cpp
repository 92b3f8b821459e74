/*
 * Loads the wing and flying butterfly templates, then releases butterflies from the object pool on
 * request. A wing's name picks the colour, the colour forms the template key, and the spawned
 * instance is placed and sent off. Awake has to run first, since both lookups read what it loads.
 */
#include "gameplay/ButterflyManager.h"

#include "gameplay/Butterfly.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"

namespace pl {

void ButterflyManager::Awake() {
    Resources& resources = scene().GetResources();
    _butterflyWings = resources.LoadAll(kWingFolder);
    _butterflies.clear();
    for (const Prefab* p : resources.LoadAll(kButterflyFolder)) _butterflies.emplace(p->Name(), p);
    // One instance of each now, so the first flight reuses it instead of building one.
    GPoolManager& pool = GPoolManager::In(scene());
    for (const auto& [name, templ] : _butterflies) pool.Spawn(templ);
    // A separate pass after the spawning: the instances go back to the pool and wait there for the
    // first flight.
    for (const auto& [name, templ] : _butterflies) pool.DespawnAll(templ);
}

// Looks for the colour anywhere in the name, so a wing called "wing_orange_2" releases
// "butterfly_orange". With several colours the first in the list wins; with none the result is
// null and nothing is logged.
Butterfly* ButterflyManager::SpawnButterfly(std::string_view wingName, const Vec3& position) {
    for (const char* colour : {"orange", "yellow", "purple"}) {
        if (wingName.find(colour) != std::string_view::npos) return SpawnObject(std::string("butterfly_") + colour, position);
    }
    return nullptr;
}

Butterfly* ButterflyManager::SpawnObject(const std::string& key, const Vec3& position) {
    const auto it = _butterflies.find(key);
    if (it == _butterflies.end()) {
        scene().GetLog().Warning("ButterflyManager: no flying butterfly '" + key + "'");
        return nullptr;
    }
    GPoolManager& pool = GPoolManager::In(scene());
    GameObject* obj = pool.Spawn(it->second);
    if (!obj) return nullptr;
    // Has to come before FlyAway, which reads the position as the start of the flight and moves
    // the path there.
    obj->transform().SetPosition(position);
    Butterfly* fly = obj->GetComponent<Butterfly>();
    if (!fly) {
        scene().GetLog().Warning("ButterflyManager: '" + key + "' is not a flying butterfly; returned");
        pool.Despawn(obj);
        return nullptr;
    }
    // If the scene has no flight path, the butterfly is already back in the pool when this
    // returns, and IsFlying() is false.
    fly->FlyAway();
    return fly;
}

const Prefab* ButterflyManager::FindWing(std::string_view name) const {
    for (const Prefab* p : _butterflyWings) {
        if (p->Name() == name) return p;
    }
    return nullptr;
}

}  // namespace pl
