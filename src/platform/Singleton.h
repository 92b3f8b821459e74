#pragma once
// Scene-scoped singletons.
//   class GameManager : public SingletonMono<GameManager> { ... };
//   GameManager::I().StartNewLevel();
// SingletonMono<T>::instance() (short form I()) returns the scene's one T: registered,
// else found on a scene object, else created on a new scene object named after T.
// Singleton<T> does the same for a plain class without a scene object. Both live in the
// current scene, so a test that makes a fresh scene gets fresh singletons.
#include <string>
#include <typeinfo>

#include "platform/Assert.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
class SingletonMono : public Component {
public:
    static T& instance() {
        Scene* scene = Scene::Current();
        PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before using singletons.");
        return In(*scene);
    }
    static T& I() { return instance(); }

    static T& In(Scene& scene) {
        if (Component* c = scene.FindSingleton(typeid(T))) return static_cast<T&>(*c);
        if (T* found = scene.FindComponent<T>()) {
            scene.RegisterSingleton(typeid(T), found);
            return *found;
        }
        std::string name = DemangledTypeName(typeid(T));
        if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        GameObject& go = scene.CreateObject(name);
        T& created = go.AddComponent<T>();
        scene.RegisterSingleton(typeid(T), &created);
        return created;
    }

    // True when the current scene already has one (without creating it).
    static bool Exists() {
        Scene* scene = Scene::Current();
        return scene && (scene->FindSingleton(typeid(T)) || scene->FindComponent<T>());
    }
};

template <class T>
class Singleton {
public:
    static T& instance() {
        Scene* scene = Scene::Current();
        PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before using singletons.");
        return scene->PlainSingleton<T>();
    }
    static T& I() { return instance(); }
};

}  // namespace pl
