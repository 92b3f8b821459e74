/*
 * Keeps the scene's objects in numbered slots and drives their components through each frame. An
 * ObjectId pairs a slot index with a generation, so an id kept after its object is gone stops
 * resolving even when the slot is reused. New components wait in starting_, and RunStarts moves
 * them into the update lists, which stay sorted by creation order. Destruction has two stages:
 * MarkDestroyed runs the hooks and flags the object at once, while FlushDestroyed frees it later.
 * That delay keeps the raw pointers in the component lists valid while Tick walks them.
 */
#include "platform/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/MainThreadQueue.h"
#include "platform/PhysicsWorld.h"
#include "platform/Resources.h"
#include "platform/RoutineRunner.h"
#include "platform/Singleton.h"
#include "platform/TweenService.h"
#include "platform/UiSystem.h"

namespace pl {

namespace {
// Every scene alive, the current one last. Scenes may be destroyed in any order (a test's
// fixture and a scene it made), so the current one falls back to the newest still alive
// rather than to whichever was current when it was made.
std::vector<Scene*>& LiveScenes() {
    // Built on first use, so a scene made during static initialization already finds the list.
    static std::vector<Scene*> scenes;
    return scenes;
}
}

bool SceneIsAlive(const Scene* scene, ObjectId id) { return scene && scene->IsAlive(id); }
Scene* SceneOf(const GameObject& object) { return &object.GetScene(); }
Scene* SceneOf(const Component& component) { return &component.scene(); }
ObjectId IdOf(const GameObject& object) { return object.Id(); }
// A component goes by the id of its object, so the id stops resolving when the object is
// destroyed.
ObjectId IdOf(const Component& component) { return component.gameObject().Id(); }

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the returned name with malloc, hence the free below. If it fails,
    // the raw name is used, and freeing null does nothing.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

Scene::Scene(SceneDef def)
    : def_(std::move(def)),
      audio_(def_.audio),
      store_(def_.store),
      screenSize_(def_.screenSize),
      screenDpi_(def_.screenDpi),
      random_(def_.seed),
      // Another stream of the same seed: the generator's seeding mixes it, so the two never
      // run in step.
      effectRandom_(def_.seed ^ 0xe77ec75u) {
    if (def_.log) {
        log_ = def_.log;
    } else {
        ownLog_ = std::make_unique<Log>();
        log_ = ownLog_.get();
    }
    // Listed before the services are built, so Scene::Current() already gives this scene while
    // their constructors run.
    LiveScenes().push_back(this);
    slots_.emplace_back();  // slot 0 is never used, so index 0 never names an object
    mainThread_ = def_.mainThread ? def_.mainThread : std::make_shared<MainThreadQueue>();
    routines_ = std::make_unique<RoutineRunner>(*this);
    tweens_ = std::make_unique<TweenService>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    resources_ = std::make_unique<Resources>(*this, def_.assetRoot);
    physics_ = std::move(def_.physics);
}

Scene::~Scene() {
    // Components get OnDisable/OnDestroy while every service they may call is still alive.
    const auto roots = roots_;
    // Walks a copy, since the hooks run by Destroy may add or remove roots.
    for (Transform* t : roots) Destroy(t->gameObject());
    FlushDestroyed();
    // Plain singletons go before the services, so their destructors run while routines, tweens,
    // UI, resources and physics still exist.
    singletons_.clear();
    plain_.clear();
    routines_.reset();
    tweens_.reset();
    ui_.reset();
    resources_.reset();
    physics_.reset();
    // Removed last: hooks that run during teardown can still find this scene through Current() if
    // it was the current one.
    std::erase(LiveScenes(), this);
}

Scene* Scene::Current() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

void Scene::MakeCurrent() {
    // Erasing first moves the scene to the end instead of listing it twice.
    std::erase(LiveScenes(), this);
    LiveScenes().push_back(this);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation raised when it was freed. If slot 5 held id {5, 1},
        // its next object gets {5, 2}, and {5, 1} no longer matches in IsAlive.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
    GameObject& go = *slot.object;
    // Every object starts as a root; one with a parent is placed under it afterwards.
    roots_.push_back(&go.transform());
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

bool Scene::IsAlive(ObjectId id) const {
    if (id.IsNull() || id.index >= slots_.size()) return false;
    const Slot& s = slots_[id.index];
    // The destroyed flag makes an id invalid at once, although the object stays allocated until
    // FlushDestroyed.
    return s.generation == id.generation && s.object && !s.object->IsDestroyed();
}

GameObject* Scene::Get(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyed()) return;
    if (object.ActiveInHierarchy()) object.DeactivateComponents();
    MarkDestroyed(object);
}

void Scene::MarkDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    // Goes by index because a hook may add components and so reallocate the vector.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->live_) {
            // Cleared before the call, so that code run by OnDisable already sees the component as
            // off.
            c->live_ = false;
            c->OnDisable();
        }
        // A component that never awoke gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
    }
    // Set after the object's own hooks, so its id still resolves inside them. The children follow,
    // so a parent's hooks run before those of its children.
    object.destroyed_ = true;
    pendingFree_.push_back(object.Id());
    const auto children = object.transform().Children();
    for (Transform* child : children) MarkDestroyed(child->gameObject());
    componentsDirty_ = true;
}

void Scene::FlushDestroyed() {
    if (pendingFree_.empty()) return;
    // The list is moved out, so anything destroyed while these objects are being freed is queued
    // for the next flush.
    auto pending = std::move(pendingFree_);
    pendingFree_.clear();
    // Unlink from surviving parents first; a parent being freed takes its children along.
    for (const ObjectId& id : pending) {
        GameObject* o = slots_[id.index].object.get();
        Transform* parent = o->transform().Parent();
        if (parent == nullptr) {
            RemoveRoot(*o);
        } else if (!parent->gameObject().IsDestroyed()) {
            o->transform().DetachFromParent();
        }
    }
    // Must come before the slots are reset: the check for dead components reads their object,
    // which has to be allocated still.
    CompactComponents();
    for (const ObjectId& id : pending) {
        Slot& slot = slots_[id.index];
        slot.object.reset();
        ++slot.generation;
        // Generation 0 is skipped on wraparound: after 4294967295 comes 1, the value a fresh slot
        // starts with.
        if (slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(id.index);
    }
}

void Scene::CompactComponents() {
    if (!componentsDirty_) return;
    const auto dead = [](Component* c) { return c->gameObject().IsDestroyed(); };
    std::erase_if(components_, dead);
    std::erase_if(starting_, dead);
    std::erase_if(updating_, dead);
    std::erase_if(lateUpdating_, dead);
    for (auto& [type, list] : typed_) list->Compact();
    componentsDirty_ = false;
}

void Scene::RegisterComponent(Component& c) {
    // The number only rises, so appending keeps components_ in creation order, and the other lists
    // can be sorted by it.
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    for (auto& [type, list] : typed_) list->Offer(c);
}

void Scene::QueueStart(Component& c) {
    // A component toggled off and on before its Start is still queued only once, and one already
    // started is never queued again.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    starting_.push_back(&c);
}

void Scene::RunStarts(uint64_t frameOrder) {
    if (starting_.empty()) return;
    const auto earlier = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    std::vector<Component*> batch;
    // Swapping leaves starting_ empty, so whatever a Start call queues can be told apart from this
    // batch.
    batch.swap(starting_);
    std::sort(batch.begin(), batch.end(), earlier);
    std::vector<Component*> started;
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (c->order_ >= frameOrder) {  // made during this frame: starts with the next one
            starting_.push_back(c);
            continue;
        }
        c->startQueued_ = false;
        // One that went inactive again is queued anew when it comes back.
        if (c->started_ || !c->live_ || c->gameObject().IsDestroyed()) continue;
        c->started_ = true;
        c->Start();
        started.push_back(c);
        // What that Start switched on joins this pass if it comes later in creation order,
        // as a walk over every component in that order would have reached it.
        if (starting_.empty()) continue;
        // Example with frameOrder 8 and a batch of 2 and 5: if the Start of 2 activates 1 and 4
        // and creates 8, then 4 is inserted before 5 and starts in this pass. 1 has already been
        // passed and 8 is too new, so both stay in starting_ for the next frame.
        const auto joins = std::partition(starting_.begin(), starting_.end(), [&](const Component* s) {
            return !(s->order_ > c->order_ && s->order_ < frameOrder);
        });
        for (auto it = joins; it != starting_.end(); ++it) {
            batch.insert(std::upper_bound(batch.begin() + std::ptrdiff_t(i) + 1, batch.end(), *it, earlier), *it);
        }
        starting_.erase(joins, starting_.end());
    }
    for (std::vector<Component*>* list : {&updating_, &lateUpdating_}) {
        const auto middle = std::ptrdiff_t(list->size());
        // Both halves are sorted by order_, as inplace_merge requires: 1, 4, 9 joined by 2, 6
        // becomes 1, 2, 4, 6, 9. Since a component starts only once, it is never entered twice.
        list->insert(list->end(), started.begin(), started.end());
        std::inplace_merge(list->begin(), list->begin() + middle, list->end(), earlier);
    }
}

void Scene::AddRoot(GameObject& object) { roots_.push_back(&object.transform()); }

void Scene::RemoveRoot(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object.transform());
    if (it != roots_.end()) roots_.erase(it);
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (Transform* t : roots_) {
        if (!t->gameObject().IsDestroyed() && t->gameObject().Name() == name) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    GameObject* current = nullptr;
    size_t start = 0;
    // The <= gives a trailing slash one more round with an empty name, so "A/" yields null, as do
    // "" and "A//B". For "A/B" start ends at 4, past the size of 3, and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return nullptr;
        current = current ? current->FindChild(part) : FindRoot(part);
        if (!current || current->IsDestroyed()) return nullptr;
        start = end + 1;
    }
    return current;
}

Component* Scene::FindSingleton(std::type_index type) const {
    auto it = singletons_.find(type);
    if (it == singletons_.end()) return nullptr;
    return it->second.Get();
}

// A later registration for the same type replaces the earlier one.
void Scene::RegisterSingleton(std::type_index type, Component* c) { singletons_[type] = Ref<Component>(c); }

void Scene::Tick(float dt) {
    clock_.BeginFrame(dt);
    wall_.Advance(dt);
    mainThread_->Drain();
    ui_->RoutePointer();

    // Start, then Update, over the components made before the frame began; what is made
    // during the frame starts with the next one.
    RunStarts(nextOrder_);
    const auto pass = [](std::vector<Component*>& list, void (Component::*call)(), bool Component::*none) {
        bool dropped = false;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            // Checked at each component's turn, so one switched off or destroyed earlier in the
            // same pass is skipped. A switched-off component stays in the list and is visited
            // again once it is live.
            if (!c->live_ || c->gameObject().IsDestroyed()) continue;
            (c->*call)();
            dropped |= c->*none;
        }
        // Erased only after the walk, as removing entries during it would shift the indices and
        // skip a neighbour.
        if (dropped) std::erase_if(list, [none](const Component* c) { return c->*none; });
    };
    pass(updating_, &Component::Update, &Component::noUpdate_);
    routines_->Update();
    tweens_->Update();
    pass(lateUpdating_, &Component::LateUpdate, &Component::noLateUpdate_);
    if (physics_) physics_->Step(clock_.deltaTime());
    // Runs after all passes, so none of them meets a pointer to a freed component.
    FlushDestroyed();
    input_.EndFrame();
}

namespace {

// Over the components alive when the message was sent; one added by a receiver waits
// for the next message.
template <class F>
void ForEachLive(const std::vector<Component*>& components, F&& send) {
    // The index survives growth of the vector when a receiver adds components, and the second
    // bound covers a list that shrinks during the sending.
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->IsActiveAndEnabled() && !c->gameObject().IsDestroyed()) send(*c);
    }
}

}  // namespace

void Scene::SendApplicationPause(bool paused) {
    if (appPaused_ == paused || appQuit_) return;
    // Set before sending, so receivers that ask ApplicationPaused() get the new state and a
    // repeated call from inside one returns at once.
    appPaused_ = paused;
    ForEachLive(components_, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationFocus(bool focused) {
    // The scene starts out focused, so a first message of true changes nothing and is not sent.
    if (appFocused_ == focused || appQuit_) return;
    appFocused_ = focused;
    ForEachLive(components_, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::SendApplicationQuit() {
    if (appQuit_) return;
    appQuit_ = true;
    ForEachLive(components_, [](Component& c) { c.OnApplicationQuit(); });
}

void Scene::AdvanceSeconds(float seconds, float dt) {
    if (dt <= 0) return;
    // Rounds to the nearest whole frame: at 1/60 s, 0.03 s is 1.8 frames and runs 2, while 0.005 s
    // is 0.3 and runs none.
    const int frames = int(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Tick(dt);
}

}  // namespace pl
