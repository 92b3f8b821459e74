/*
 * Builds scene objects from templates. The constructors settle the data and its kind once;
 * Instantiate then creates an object, runs a builder on it while it is inactive, and activates it
 * if asked. The prefab's own builder comes first, and the registry is consulted by kind when there
 * is none.
 */
#include "platform/Prefab.h"

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace pl {

namespace {

std::shared_ptr<const Json> OrEmpty(std::shared_ptr<const Json> data) {
    return data ? std::move(data) : std::make_shared<const Json>(Json::object());
}

}  // namespace

// kind_ is read through data_, so data_ must stay declared before it in the class; OrEmpty makes
// that read valid for null data.
Prefab::Prefab(PrefabDef def)
    : name_(std::move(def.name)),
      folder_(std::move(def.folder)),
      data_(OrEmpty(std::move(def.data))),
      kind_(JsonGetOr<std::string>(*data_, "kind", "")),
      build_(std::move(def.build)),
      startActive_(def.startActive) {
    PL_ASSERT(build_ && "A code prefab needs PrefabDef.build; data templates come from Resources::LoadAll");
}

Prefab::Prefab(PrefabDef def, const Resources& builders)
    : name_(std::move(def.name)),
      folder_(std::move(def.folder)),
      data_(OrEmpty(std::move(def.data))),
      kind_(JsonGetOr<std::string>(*data_, "kind", "")),
      build_(std::move(def.build)),
      builders_(&builders),
      startActive_(def.startActive) {}

GameObject& Prefab::Instantiate(Scene& scene) const {
    GameObject& object = scene.CreateObject(name_);
    object.SetActive(false);
    const PrefabBuilder* build = build_ ? &build_ : builders_ ? builders_->FindBuilder(kind_) : nullptr;
    if (build) {
        (*build)(object, *this);
    } else {
        scene.GetLog().Error("Template '" + name_ + "' of folder '" + folder_ + "': no builder for kind '" + kind_ +
                             "'; the instance is an empty object");
    }
    // A builder may destroy the object it was given, in which case it must not be activated.
    if (startActive_ && !object.IsDestroyed()) object.SetActive(true);
    return object;
}

}  // namespace pl
