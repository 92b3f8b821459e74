/*
 * Checks the object pool that lends out prefab instances and takes them back for reuse. Spawn
 * hands out a stored instance or builds one, active and without a parent; Despawn deactivates it
 * and hangs it under the pool manager's object. The fixture tells these states apart by activity,
 * parent and pool membership, and counts builds to tell reuse from creation. Later tests cover
 * wrong calls, bulk returns, returns made from inside another return, and instances destroyed
 * while the pool still knew them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"

using namespace pl;

namespace {

// Runs a hook when its object is deactivated (to act from inside a return step).
struct OnDisableHook : Component {
    std::function<void()> hook;
    void OnDisable() override {
        if (hook) hook();
    }
};

class PoolTest : public ::testing::Test {
protected:
    const Prefab& MakePrefab(std::string name) {
        return scene.GetResources().AddPrefab({.name = std::move(name), .build = [this](GameObject& go, const Prefab&) {
                                                   go.AddComponent<OnDisableHook>();
                                                   // Runs once for each instance built from a prefab,
                                                   // so a Spawn that reuses a stored one leaves the
                                                   // count as it was.
                                                   ++created;
                                               }});
    }

    // Stored means three things together: inactive, parented to the manager, and no longer claimed
    // by a pool as handed out. A half-finished return fails at least one of them.
    bool IsStored(const GameObject& go) const {
        return !go.ActiveSelf() && go.transform().Parent() == &pool.transform() && !FindPoolOf(go);
    }
    bool IsHandedOut(const GameObject& go) const {
        return go.ActiveSelf() && go.transform().Parent() == nullptr && FindPoolOf(go);
    }
    // Finds the pool that counts the object as handed out. Check is false for stored objects and
    // for strangers, so both give null.
    const GPoolManager::ObjectPool* FindPoolOf(const GameObject& go) const {
        for (const auto& p : pool.Pools())
            if (p->Check(go)) return p.get();
        return nullptr;
    }

    Log log;
    LogCapture capture{log};
    // Member order matters from here on: the pool needs the scene, and MakePrefab uses the scene
    // while the two prefabs below are being initialised.
    Scene scene{SceneDef{.log = &log}};
    GPoolManager& pool = GPoolManager::In(scene);
    int created = 0;
    const Prefab& coin = MakePrefab("Coin");
    const Prefab& star = MakePrefab("Star");
};

}  // namespace

TEST_F(PoolTest, IsTheScenesOneSingletonOnItsOwnObject) {
    EXPECT_EQ(&GPoolManager::I(), &pool);
    EXPECT_EQ(pool.gameObject().Name(), "GPoolManager");
}

TEST_F(PoolTest, ASpawnedAndReturnedInstanceIsReusedActiveAtTheRootWherePlaced) {
    GameObject* first = pool.Spawn(&coin);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Coin");
    EXPECT_TRUE(IsHandedOut(*first));
    const ObjectId id = first->Id();
    first->transform().SetPosition({3, 4, 5});

    pool.Despawn(first);
    EXPECT_TRUE(IsStored(*first));
    EXPECT_EQ(first->transform().Position(), Vec3(3, 4, 5)) << "storing keeps the world placement";

    GameObject* second = pool.Spawn(&coin);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Id(), id) << "the very same object, not a new one in its slot";
    EXPECT_TRUE(IsHandedOut(*second));
    EXPECT_EQ(second->transform().Position(), Vec3(3, 4, 5)) << "the caller places it";
    EXPECT_EQ(created, 1);
    // Normal use logs nothing, so an unexpected error in this round trip is caught too.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PoolTest, TheLastReturnedIsReusedFirst) {
    GameObject* a = pool.Spawn(&coin);
    GameObject* b = pool.Spawn(&coin);
    ASSERT_NE(a, b);
    // Returned a then b, so the stack has b on top: the spawns give b, then a, and the third finds
    // nothing left.
    pool.Despawn(a);
    pool.Despawn(b);
    EXPECT_EQ(pool.Spawn(&coin), b);
    EXPECT_EQ(pool.Spawn(&coin), a);
    EXPECT_NE(pool.Spawn(&coin), a) << "an empty stack makes a new one";
    // Two instances at the start plus the one made when the stack ran empty.
    EXPECT_EQ(created, 3);
    EXPECT_EQ(pool.Pools().size(), 1u);
}

TEST_F(PoolTest, MisuseIsLoggedAndChangesNothing) {
    GameObject& outsider = scene.CreateObject("Outsider");
    GameObject* returned = pool.Spawn(&coin);
    // Returned once already, which is what makes the "return one twice" case below a second
    // return.
    pool.Despawn(returned);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"spawn from no template", [&] { EXPECT_EQ(pool.Spawn(nullptr), nullptr); }, "Error Unable Spawn null Object"},
        {"return nothing", [&] { pool.Despawn(nullptr); }, "Error Unable Despawn null Object"},
        {"return an object made elsewhere", [&] { pool.Despawn(&outsider); }, "Unknown Despawn Object"},
        {"return one twice", [&] { pool.Despawn(returned); }, "Unknown Despawn Object"},
        {"return all of no template", [&] { pool.DespawnAll(nullptr); }, "Error Unable Despawn null Object"},
        {"return all of a template never spawned", [&] { pool.DespawnAll(&star); }, "Unknown Despawn Object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must log exactly one line, so lines from the case before have to go first.
        capture.Clear();
        c.act();
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(capture.Lines()[0].text, c.logged);
    }
    // The outsider went through Despawn but must come out untouched: still active and not moved
    // under the manager.
    EXPECT_TRUE(outsider.ActiveSelf());
    EXPECT_EQ(outsider.transform().Parent(), nullptr);
    EXPECT_TRUE(IsStored(*returned));
    ASSERT_EQ(pool.Pools().size(), 1u) << "a template never spawned gets no pool";
    EXPECT_EQ(pool.Pools()[0]->StoredCount(), 1u) << "returning twice must not store it twice";
}

TEST_F(PoolTest, DespawnAllReturnsOneTemplateInTheOrderHandedOut) {
    GameObject* c1 = pool.Spawn(&coin);
    GameObject* s1 = pool.Spawn(&star);
    GameObject* c2 = pool.Spawn(&coin);
    GameObject* c3 = pool.Spawn(&coin);
    pool.DespawnAll(&coin);
    // Only the coins go back; the star spawned between them stays handed out.
    for (GameObject* c : {c1, c2, c3}) EXPECT_TRUE(IsStored(*c));
    EXPECT_TRUE(IsHandedOut(*s1));
    // Returned c1, c2, c3 in that order, so the stack gives them back the other way round.
    EXPECT_EQ(pool.Spawn(&coin), c3);
    EXPECT_EQ(pool.Spawn(&coin), c2);
    EXPECT_EQ(pool.Spawn(&coin), c1);
    // Three coins and one star: the respawns above built nothing new.
    EXPECT_EQ(created, 4);
}

TEST_F(PoolTest, DespawnEverythingReturnsEveryTemplate) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 3; ++i) {
        // Coins and stars are handed out alternately, so each pool has to keep its own three
        // apart.
        all.push_back(pool.Spawn(&coin));
        all.push_back(pool.Spawn(&star));
    }
    pool.DespawnEverything();
    for (GameObject* go : all) EXPECT_TRUE(IsStored(*go));
    for (const auto& p : pool.Pools()) {
        EXPECT_EQ(p->SpawnedCount(), 0u);
        EXPECT_EQ(p->StoredCount(), 3u);
    }
    pool.DespawnEverything();  // nothing handed out: nothing to do, nothing logged
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PoolTest, AReturnNestedInAReturnStepLeavesBothWalksWhole) {
    // Returning a coin returns every star too, from inside the coin's OnDisable: the inner
    // bulk return must not clobber the list the outer one is walking.
    std::vector<GameObject*> coins, stars;
    for (int i = 0; i < 4; ++i) {
        coins.push_back(pool.Spawn(&coin));
        stars.push_back(pool.Spawn(&star));
    }
    // Fires while the first coin is being deactivated, with the other coins still waiting in the
    // outer walk. Stars already stored by the hook must not be returned a second time or logged as
    // unknown.
    coins[0]->GetComponent<OnDisableHook>()->hook = [&] { pool.DespawnAll(&star); };
    pool.DespawnEverything();
    for (GameObject* go : coins) EXPECT_TRUE(IsStored(*go));
    for (GameObject* go : stars) EXPECT_TRUE(IsStored(*go));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PoolTest, InstancesDestroyedBehindThePoolsBackCountAsNone) {
    // Stored, then destroyed: the next spawn must not hand out the dead one.
    GameObject* stored = pool.Spawn(&coin);
    pool.Despawn(stored);
    // Read before the object is destroyed, since the pointer must not be used after the flush.
    const ObjectId deadId = stored->Id();
    scene.Destroy(*stored);
    // Destroy marks the object and this frees it, so from here the pool holds a reference to
    // something that no longer exists.
    scene.FlushDestroyed();
    GameObject* fresh = pool.Spawn(&coin);
    ASSERT_NE(fresh, nullptr);
    // Ids are compared because a new object might occupy the same memory, which would make a
    // pointer comparison misleading.
    EXPECT_NE(fresh->Id(), deadId);
    EXPECT_TRUE(IsHandedOut(*fresh));
    EXPECT_EQ(pool.Pools().size(), 2u) << "the short pool is followed by a new one for the template";

    // Handed out, then destroyed: returning it or its template is safe.
    GameObject* doomed = pool.Spawn(&star);
    scene.Destroy(*doomed);
    capture.Clear();
    pool.Despawn(doomed);  // destroyed this frame, memory still there
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Error Unable Despawn null Object"));
    scene.FlushDestroyed();
    capture.Clear();
    // The star's pool still exists, so this is no unknown template. Its dead instance is skipped
    // without an error and does not become a stored one.
    pool.DespawnAll(&star);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(pool.FindPool(&star)->SpawnedCount(), 0u);
    EXPECT_EQ(pool.FindPool(&star)->StoredCount(), 0u);
}
