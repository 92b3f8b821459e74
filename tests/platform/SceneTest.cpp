/*
 * Checks the scene's object model through components that write their callbacks into a list owned
 * by the test. Most cases build objects, tick the scene and compare that list as a whole, so
 * order, repeats and omissions all count. Others cover handles to destroyed objects, transforms,
 * lookup by path or type, singletons, and which scene is current. Since components hold a plain
 * pointer to the list, it has to stay alive for as long as the scene can still call them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Ref.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/Singleton.h"

using namespace pl;

namespace {

// Covers the whole life cycle, including the calls made on teardown. The list is borrowed, so a
// scene that still holds a Recorder when it is destroyed writes to it at that point.
struct Recorder : Component {
    std::vector<std::string>* calls;
    std::string tag;
    Recorder(std::vector<std::string>* c, std::string t) : calls(c), tag(std::move(t)) {}
    void Awake() override { calls->push_back(tag + ":Awake"); }
    void OnEnable() override { calls->push_back(tag + ":OnEnable"); }
    void Start() override { calls->push_back(tag + ":Start"); }
    void Update() override { calls->push_back(tag + ":Update"); }
    void LateUpdate() override { calls->push_back(tag + ":LateUpdate"); }
    void OnDisable() override { calls->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { calls->push_back(tag + ":OnDestroy"); }
};

}  // namespace

TEST(Scene, LifecycleRunsInDocumentedOrder) {
    Scene scene;
    std::vector<std::string> calls;
    GameObject& go = scene.CreateObject("A");
    go.AddComponent<Recorder>(&calls, "a");
    // No Tick yet: Awake and OnEnable run inside AddComponent on an active object, while Start
    // waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    scene.Tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    calls.clear();
    go.SetActive(false);
    // A tick while inactive must add nothing to the list.
    scene.Tick(1.0f / 60);
    go.SetActive(true);
    // The object is active again, so Destroy first disables it and then reports OnDestroy, both
    // before it returns. Awake does not repeat on reactivation, and with no tick in between there
    // is no Update.
    scene.Destroy(go);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Scene, InactiveParentDefersAwakeUntilActivation) {
    // Declared before the scene: the scene's destructor still reports OnDisable/OnDestroy.
    std::vector<std::string> calls;
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    // Switched off before the child exists, so the child's component is added under an inactive
    // parent. Its own flag stays on, yet Awake is held back until the parent is activated.
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("C", &parent.transform());
    child.AddComponent<Recorder>(&calls, "c");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST(Scene, RefsGoNullWhenTheObjectDies) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    GameObject& child = scene.CreateObject("C", &parent.transform());
    Ref<GameObject> refChild(child);
    Ref<GameObject> refParent(parent);
    // Takes the child along. Both handles must read null right away, before the flush below.
    scene.Destroy(parent);
    EXPECT_EQ(refParent.Get(), nullptr);
    EXPECT_EQ(refChild.Get(), nullptr);
    // Flushing first gives the new object a chance to land in a freed slot, the case the old
    // handle must survive.
    scene.FlushDestroyed();
    GameObject& reused = scene.CreateObject("New");
    EXPECT_EQ(refChild.Get(), nullptr) << "a reused slot must not revive an old handle";
    EXPECT_TRUE(Ref<GameObject>(reused));
}

TEST(Scene, ReparentKeepsOrResetsWorldPlacement) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    a.transform().SetLocalScale(2);
    GameObject& b = scene.CreateObject("B");
    b.transform().SetPosition({10, 0, 5});

    b.transform().SetParent(&a.transform(), true);
    // Keeping the world placement means a new local one: with the parent scaled 2, a world scale
    // of 1 takes a local scale of 0.5.
    EXPECT_NEAR(glm::distance(b.transform().Position(), Vec3(10, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(b.transform().LossyScale().x, 1, 1e-5);

    GameObject& c = scene.CreateObject("C");
    c.transform().SetLocalPosition({0, 0, 1});
    c.transform().SetParent(&a.transform(), false);
    // Local (0,0,1) under a parent turned 90 degrees about Y and scaled 2: world (12,0,0).
    EXPECT_NEAR(glm::distance(c.transform().Position(), Vec3(12, 0, 0)), 0, 1e-4);
    // The parent's 10 along X drops out, leaving the child's own offset: 1 unit scaled by 2,
    // turned onto X.
    a.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(c.transform().Position(), Vec3(2, 0, 0)), 0, 1e-4) << "children follow the parent";
}

TEST(Scene, EulerDegreesRoundTrip) {
    for (Vec3 e : {Vec3{55, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{300, 45, 100}}) {
        const Vec3 back = ToEulerDegrees(EulerDegrees(e));
        // Different angle triples can describe the same rotation, so the rotations are compared
        // and not the numbers. A quaternion and its negative are the same rotation too, hence the
        // absolute value of the dot product, which is 1 for a match.
        const Quat q1 = EulerDegrees(e), q2 = EulerDegrees(back);
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    // For a turn about X alone the angle itself is expected back, not just an equal rotation.
    EXPECT_NEAR(ToEulerDegrees(EulerDegrees(55, 0, 0)).x, 55, 1e-3);
}

TEST(Scene, FindPathSearchesBelowEachName) {
    Scene scene;
    GameObject& home = scene.CreateObject("Home");
    GameObject& panel = scene.CreateObject("Panel", &home.transform());
    GameObject& button = scene.CreateObject("ButtonPlay", &panel.transform());
    // Panel is skipped in the path: a name matches at any depth below the one before it, not just
    // among direct children.
    EXPECT_EQ(scene.FindPath("Home/ButtonPlay"), &button);
    EXPECT_EQ(scene.FindPath("Home/Panel/ButtonPlay"), &button);
    EXPECT_EQ(scene.FindPath("Panel/ButtonPlay"), nullptr) << "the first name must be a root";
    EXPECT_EQ(scene.FindPath("Home/Missing"), nullptr);
}

namespace {
// The two singleton kinds: Counter sits on a scene object, Plain is not checked for one.
struct Counter : SingletonMono<Counter> {
    int value = 0;
};
struct Plain : Singleton<Plain> {
    int value = 0;
};
}  // namespace

TEST(Scene, SingletonsAreScopedToTheScene) {
    {
        Scene scene;
        // No setup is needed: the first I() call creates the instance in the current scene.
        Counter::I().value = 5;
        Plain::I().value = 7;
        EXPECT_EQ(Counter::I().value, 5);
        EXPECT_NE(scene.FindRoot("Counter"), nullptr) << "created on a scene object named after the class";
    }
    Scene fresh;
    // The 5 and 7 went away with the inner scene, so each I() here yields a new instance with its
    // default value.
    EXPECT_EQ(Counter::I().value, 0);
    EXPECT_EQ(Plain::I().value, 0);
}

namespace {

// Counts the calls of one pass, and can switch things on or make things in its own calls.
struct Stepper : Component {
    std::vector<std::string>* calls;
    std::string tag;
    // Optional hooks, run after the entry is logged, so whatever a hook triggers shows up behind
    // the call that caused it.
    std::function<void()> onStart, onUpdate;
    Stepper(std::vector<std::string>* c, std::string t) : calls(c), tag(std::move(t)) {}
    void Start() override {
        calls->push_back(tag + ":Start");
        if (onStart) onStart();
    }
    void Update() override {
        calls->push_back(tag + ":Update");
        if (onUpdate) onUpdate();
    }
};

// Has Start and LateUpdate work but no Update.
struct LateOnly : Component {
    std::vector<std::string>* calls;
    explicit LateOnly(std::vector<std::string>* c) : calls(c) {}
    void LateUpdate() override { calls->push_back("late:LateUpdate"); }
};

}  // namespace

TEST(Scene, PassesKeepCreationOrderWhateverOrderThingsWakeIn) {
    std::vector<std::string> calls;
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    a.SetActive(false);
    a.AddComponent<Stepper>(&calls, "a");
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<Stepper>(&calls, "b");
    scene.Tick(1.0f / 60);
    // The inactive A gets neither Start nor Update, even though it was created first.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Start", "b:Update"}));
    calls.clear();
    // A wakes after B but was made before it: it starts now and updates ahead of B.
    a.SetActive(true);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "a:Update", "b:Update"}));
    calls.clear();
    // Switched off and on again: no second Start, Update resumes in its place.
    a.GetComponent<Stepper>()->SetEnabled(false);
    // With A's component off, this frame adds just b:Update; the next one adds a:Update and
    // b:Update, which makes the three entries below.
    scene.Tick(1.0f / 60);
    a.GetComponent<Stepper>()->SetEnabled(true);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Update", "a:Update", "b:Update"}));
}

TEST(Scene, WhatAStartSwitchesOnStartsInThatPassWhenItComesLater) {
    std::vector<std::string> calls;
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    auto& first = a.AddComponent<Stepper>(&calls, "a");
    GameObject& b = scene.CreateObject("B");
    b.SetActive(false);
    b.AddComponent<Stepper>(&calls, "b");
    GameObject* made = nullptr;
    // Set after AddComponent, which is early enough because Start waits for the first Tick. The
    // hook captures locals by reference, so they must live until that tick.
    first.onStart = [&] {
        b.SetActive(true);
        // Made during the frame: it waits for the next one.
        made = &scene.CreateObject("C");
        made->AddComponent<Stepper>(&calls, "c");
    };
    scene.Tick(1.0f / 60);
    // The Start pass finishes before any Update. B comes after A in creation order, so the pass
    // has not reached it when A switches it on, and it still starts in this frame. C is absent
    // altogether.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update"}));
    calls.clear();
    scene.Tick(1.0f / 60);
    // C's Start comes ahead of everyone's Update, but its own Update goes last because it was
    // created last.
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Start", "a:Update", "b:Update", "c:Update"}));
}

TEST(Scene, ComponentsWithoutPerFrameWorkLeaveThePassesAndOthersKeepTheirs) {
    std::vector<std::string> calls;
    Scene scene;
    GameObject& go = scene.CreateObject("A");
    go.AddComponent<LateOnly>(&calls);
    auto& stepper = go.AddComponent<Stepper>(&calls, "s");
    GameObject& doomed = scene.CreateObject("D");
    doomed.AddComponent<Stepper>(&calls, "d");
    // Destroyed during an Update: later passes of the same frame skip it at once.
    stepper.onUpdate = [&] {
        if (!doomed.IsDestroyed()) scene.Destroy(doomed);
    };
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    // D starts, then is destroyed in the Update of the component ahead of it, so no d:Update
    // appears. LateOnly was added first but logs after s:Update, because LateUpdate is a later
    // pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"s:Start", "d:Start", "s:Update", "late:LateUpdate", "s:Update",
                                               "late:LateUpdate", "s:Update", "late:LateUpdate"}));
}

TEST(Scene, TypedListsFollowComponentsAsTheyComeAndGo) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    // The list pointer is null, which works as long as this test does not tick: Start would write
    // through it.
    a.AddComponent<Stepper>(nullptr, "a");
    EXPECT_EQ(scene.ComponentsOf<Stepper>().size(), 1u);  // made from what exists on first use
    GameObject& b = scene.CreateObject("B");
    auto& bs = b.AddComponent<Stepper>(nullptr, "b");
    b.AddComponent<LateOnly>(nullptr);
    // The list was already built above, so the second Stepper must have been added to it, while
    // the LateOnly must not.
    ASSERT_EQ(scene.ComponentsOf<Stepper>().size(), 2u);
    // New entries go to the end, in creation order.
    EXPECT_EQ(scene.ComponentsOf<Stepper>()[1], &bs);
    EXPECT_EQ(scene.ComponentsOf<LateOnly>().size(), 1u);
    scene.Destroy(a);
    // The typed list is read after the flush, when the destroyed component must be gone from it.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.ComponentsOf<Stepper>(), (std::vector<Stepper*>{&bs}));
}

// Scenes go in any order (a fixture's scene and one a test made): the current scene is then
// the newest still alive, and none once all are gone, never a freed one.
TEST(Scene, CurrentFollowsTheScenesAliveWhateverOrderTheyGoIn) {
    // Held by pointer so that the scenes can be freed in an order the language would not choose
    // for locals.
    auto a = std::make_unique<Scene>();
    auto b = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), b.get());
    a.reset();
    // A was not current, so freeing it changes nothing.
    EXPECT_EQ(Scene::Current(), b.get());
    b.reset();
    EXPECT_EQ(Scene::Current(), nullptr);

    auto c = std::make_unique<Scene>();
    auto d = std::make_unique<Scene>();
    // Puts the older scene on top; freeing the newer one must then leave the choice alone.
    c->MakeCurrent();
    d.reset();
    EXPECT_EQ(Scene::Current(), c.get());
    auto e = std::make_unique<Scene>();
    e->MakeCurrent();
    c->MakeCurrent();
    // E was made current, then C. With C freed the choice falls back to E.
    c.reset();
    EXPECT_EQ(Scene::Current(), e.get()) << "the one made current before the freed one";
}

TEST(SceneDeathTest, DereferencingARefToADestroyedObjectStopsWithTheFix) {
    Scene scene;
    GameObject& go = scene.CreateObject("Gone");
    Ref<GameObject> ref(go);
    scene.Destroy(go);
    scene.Tick(0.01f);
    ASSERT_EQ(ref.Get(), nullptr);
    // The statement runs in a child process, which must die with this text in its error output.
    EXPECT_DEATH((void)*ref, "destroyed or empty target");
}
