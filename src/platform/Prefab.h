#pragma once
// A template scene object: a name, the resource folder it came from, its data, and the way
// to build an instance of it.
//
// Two sources:
//   - data: a template file under <asset root>/templates/<Folder>/ (docs/assets.md), loaded
//     by Resources::LoadAll; the builder registered for its "kind" makes the instance, so
//     the engine never needs to know the game's components;
//   - code: a PrefabDef with its own builder (stars, coins, particle bursts), kept by
//     Resources::AddPrefab.
// A prefab's address is its identity (pools key on it), and Resources keeps every prefab
// for the life of its scene.
#include <functional>
#include <memory>
#include <string>

#include "platform/JsonFwd.h"

namespace pl {

class GameObject;
class Prefab;
class Resources;
class Scene;

// Adds the components (and child objects) of one template to a new object. It runs while
// the object is still inactive, so that every component exists before the first Awake:
// a component may look up its siblings in Awake as it would on a loaded template.
using PrefabBuilder = std::function<void(GameObject& object, const Prefab& prefab)>;

struct PrefabDef {
    std::string name;
    // The resource folder; empty for a code prefab that belongs to none.
    std::string folder;
    // The template's document; null stands for an empty object. Shared and immutable, so
    // this header needs only the name Json, not the parser.
    std::shared_ptr<const Json> data;
    // Required for a code prefab; data prefabs leave it empty and go by their kind.
    PrefabBuilder build;
    // Instances are activated once built; false leaves them inactive for the caller.
    bool startActive = true;
};

class Prefab {
public:
    // A code prefab; def.build must be set.
    explicit Prefab(PrefabDef def);
    // A data prefab, built by the builder that `builders` holds for Kind() at the time of
    // each Instantiate (so builders may be registered after the folder was loaded).
    Prefab(PrefabDef def, const Resources& builders);
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }
    const Json& Data() const { return *data_; }
    // The data's "kind"; empty when it has none (code prefabs usually).
    const std::string& Kind() const { return kind_; }

    // A new root object named Name(), built and (unless startActive is false) active. With
    // no builder for its kind the object stays empty and the error is logged: data decides
    // kinds, so a missing builder is recovered from, not asserted.
    GameObject& Instantiate(Scene& scene) const;

private:
    std::string name_;
    std::string folder_;
    std::shared_ptr<const Json> data_;  // never null
    std::string kind_;
    PrefabBuilder build_;
    const Resources* builders_ = nullptr;
    bool startActive_ = true;
};

}  // namespace pl
