#pragma once
// The scene: the context that owns every scene object and the engine services that act on
// them (clock, routines, tweens, UI routing, physics, input, random source, resources).
// Tests create one, step frames by hand and throw it away; nothing leaks into the next.
//
// Frame order of Tick(dt):
//   1. clock        game time advances by dt * time scale, real time by dt; then the work
//                   background threads handed back to the main thread runs (MainThread)
//   2. input        pointer routed to the top-most UI touch target (UiSystem)
//   3. Start        components that became active since the last frame
//   4. Update       every active component, in creation order
// (steps 3, 4 and 7 visit only the components that have that work: the scene keeps a
// list of each, in creation order, and drops a component from the Update or LateUpdate
// list once its class turns out to leave that call alone)
//   5. routines     step routines whose wait is over
//   6. tweens       game-time tweens by the scaled delta, real-time ones by dt
//   7. LateUpdate
//   8. physics      fixed steps on game time, transforms written back (interpolated)
//   9. destruction  objects destroyed during the frame are freed
// Rendering is the caller's, after Tick.
//
// Scene-scoped singletons: SingletonMono<T> and Singleton<T> find their instance in the
// current scene (Scene::Current(), set by the newest scene alive, as a UI context would be).
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Assert.h"
#include "platform/EngineClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/WallClock.h"

namespace pl {

class MainThreadQueue;
class RoutineRunner;
class TweenService;
class UiSystem;
class PhysicsWorld;
class AudioDevice;
class HapticDevice;
class PreferenceStore;
class Resources;
class UrlOpener;

struct SceneDef {
    // Borrowed services; each must outlive the scene. A null log makes the scene keep its own.
    Log* log = nullptr;
    AudioDevice* audio = nullptr;
    PreferenceStore* store = nullptr;
    // Null: haptic pulses are dropped; links are logged and dropped.
    HapticDevice* haptics = nullptr;
    UrlOpener* urls = nullptr;
    // Owned by the scene: bodies belong to scene objects. Null runs without physics.
    std::unique_ptr<PhysicsWorld> physics;
    // Folder holding the generated assets; templates are loaded from it by name.
    std::string assetRoot;
    uint64_t seed = 0x5eed;
    // Screen size in pixels (portrait by default).
    Vec2 screenSize{1080, 1920};
    float screenDpi = 160;
    // The main-thread queue, when backends made before the scene post to it (the HTTP
    // client); null: the scene makes its own.
    std::shared_ptr<MainThreadQueue> mainThread;
};

class Scene {
public:
    explicit Scene(SceneDef def = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that singletons resolve in: the one made current last, else the newest one
    // alive; null once every scene is gone, whatever order they went in.
    static Scene* Current();
    void MakeCurrent();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its children destroyed at once (OnDisable, OnDestroy, handles go
    // invalid); memory is freed at the end of the frame so that callers up the stack stay safe.
    void Destroy(GameObject& object);
    bool IsAlive(ObjectId id) const;
    GameObject* Get(ObjectId id) const;
    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    // First root object with that name.
    GameObject* FindRoot(std::string_view name) const;
    // "Root/Child/Grandchild": the first name is a root object, every later name is found
    // anywhere below the previous one, depth first.
    GameObject* FindPath(std::string_view path) const;
    // First component of type T on any live object (creation order).
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_) {
            if (c && !c->gameObject().IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        for (Component* c : components_) {
            if (c && !c->gameObject().IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            }
        }
    }

    // Live components of type T in creation order, for systems that visit them every frame
    // (the renderer's mesh renderers and cameras). The list is made on the first call and
    // kept up to date from then on as components are added and freed; an object destroyed
    // during the frame stays in it, marked destroyed, until the frame's end.
    template <class T>
    const std::vector<T*>& ComponentsOf() {
        auto it = typed_.find(typeid(T));
        if (it == typed_.end()) {
            auto list = std::make_unique<TypedList<T>>();
            for (Component* c : components_) {
                if (!c->gameObject().IsDestroyed()) list->Offer(*c);
            }
            it = typed_.emplace(typeid(T), std::move(list)).first;
        }
        return static_cast<TypedList<T>&>(*it->second).items;
    }

    // Frame.
    void Tick(float dt);
    // Runs frames of `dt` until `seconds` of real time have passed.
    void AdvanceSeconds(float seconds, float dt = 1.0f / 60.0f);
    void FlushDestroyed();

    // The app's lifecycle, passed on to every active and enabled component. Each is sent
    // once per change (a second pause without a resume in between does nothing); quit is
    // sent once for the life of the scene.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool ApplicationPaused() const { return appPaused_; }
    bool ApplicationFocused() const { return appFocused_; }
    bool ApplicationQuitting() const { return appQuit_; }

    // Services.
    EngineClock& Time() { return clock_; }
    const EngineClock& Time() const { return clock_; }
    WallClock& Wall() { return wall_; }
    // Where background work posts its continuation; shared so that a worker outliving the
    // scene still has somewhere harmless to post.
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return mainThread_; }
    Input& GetInput() { return input_; }
    Random& Rng() { return random_; }
    // Draws for looks alone (UI sparkles), kept apart from Rng so that whether a sparkle is
    // on screen, and how often it fired, never moves a level's shuffle or spawn. Seeded
    // from the same seed, so a seeded run stays repeatable.
    Random& EffectRng() { return effectRandom_; }
    Log& GetLog() { return *log_; }
    RoutineRunner& Routines() { return *routines_; }
    TweenService& Tweens() { return *tweens_; }
    UiSystem& Ui() { return *ui_; }
    Resources& GetResources() { return *resources_; }
    PhysicsWorld* Physics() { return physics_.get(); }
    AudioDevice* Audio() { return audio_; }
    PreferenceStore* Store() { return store_; }
    HapticDevice* Haptics() const { return def_.haptics; }
    UrlOpener* Urls() const { return def_.urls; }
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    float ScreenDpi() const { return screenDpi_; }

    // Singletons (use SingletonMono<T>::I / Singleton<T>::I rather than these).
    Component* FindSingleton(std::type_index type) const;
    void RegisterSingleton(std::type_index type, Component* c);
    template <class T>
    T& PlainSingleton() {
        auto it = plain_.find(typeid(T));
        if (it == plain_.end()) it = plain_.emplace(typeid(T), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }

    // Hooks for the object and transform classes.
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    std::vector<Transform*>& RootTransformsMutable() { return roots_; }
    void RegisterComponent(Component& c);
    // A component just became active and enabled: it joins the next Start pass if it has
    // not started yet.
    void QueueStart(Component& c);
    uint64_t ComponentCount() const { return components_.size(); }

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<GameObject> object;
    };

    struct TypedListBase {
        virtual ~TypedListBase() = default;
        virtual void Offer(Component& c) = 0;
        virtual void Compact() = 0;
    };
    template <class T>
    struct TypedList final : TypedListBase {
        std::vector<T*> items;
        void Offer(Component& c) override {
            if (auto* t = dynamic_cast<T*>(&c)) items.push_back(t);
        }
        void Compact() override {
            std::erase_if(items, [](T* t) { return t->gameObject().IsDestroyed(); });
        }
    };

    void MarkDestroyed(GameObject& object);
    void CompactComponents();
    // Starts the queued components made before `frameOrder`, in creation order.
    void RunStarts(uint64_t frameOrder);

    SceneDef def_;
    std::unique_ptr<Log> ownLog_;
    Log* log_;
    AudioDevice* audio_;
    PreferenceStore* store_;
    Vec2 screenSize_;
    float screenDpi_;

    EngineClock clock_;
    WallClock wall_;
    Input input_;
    Random random_;
    Random effectRandom_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;
    // The per-frame passes, each in creation order (see the frame order above).
    std::vector<Component*> starting_;
    std::vector<Component*> updating_;
    std::vector<Component*> lateUpdating_;
    uint64_t nextOrder_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<TypedListBase>> typed_;
    std::vector<ObjectId> pendingFree_;
    bool componentsDirty_ = false;
    bool appPaused_ = false;
    bool appFocused_ = true;
    bool appQuit_ = false;

    std::shared_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<TweenService> tweens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PhysicsWorld> physics_;

    std::unordered_map<std::type_index, Ref<Component>> singletons_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> plain_;
};

}  // namespace pl
