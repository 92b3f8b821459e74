#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in call order:
//   Awake      once, when the component first finds its object active in the hierarchy
//              (at AddComponent if it already is, else at the first activation);
//   OnEnable   after Awake, and whenever component and object become active again;
//   Start      once, at the start of the first frame in which it is active and enabled,
//              before any Update of that frame;
//   Update     every frame while active and enabled (creation order);
//   LateUpdate every frame after the routines and tweens of that frame (creation order);
//   OnDisable  when the component or its object stops being active and enabled;
//   OnDestroy  when its object is destroyed (after OnDisable).
// The app's lifecycle reaches every active and enabled component through the scene
// (Scene::SendApplicationPause and its siblings), once per change:
//   OnApplicationPause  the app went to the background (true) or came back (false);
//   OnApplicationFocus  the app lost (false) or regained (true) the input focus;
//   OnApplicationQuit   the app is about to close: the last chance to write anything.
// A component lives exactly as long as its scene object.
//
// Most components have no work to do every frame. The base Start, Update and LateUpdate
// only note that the class left them alone, and the scene then leaves the component out
// of that pass from the next frame on; so an override must not call the base version.
#include <cstdint>
#include <string>

namespace pl {

class GameObject;
class Transform;
class Scene;
class Routine;
struct RoutineId;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a step routine owned by this component's object (see Routine.h).
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // True between OnEnable and OnDisable, so the pair is always balanced.
    bool live_ = false;
    // Waiting in the scene's list for its Start.
    bool startQueued_ = false;
    // Set by the base Update / LateUpdate: the pass can leave this component out.
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    // Creation order in the scene; the per-frame passes run in this order.
    uint64_t order_ = 0;
};

}  // namespace pl
