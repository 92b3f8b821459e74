/*
 * Checks that a pooled particle effect goes back to its pool by itself when its last particle is
 * gone. The pool spawns a prefab holding a ParticleSystem and a ParticleDespawner that points to
 * it; ticking the scene runs both, and the despawner returns the object once the system is no
 * longer alive. Which of the two was added first decides whether that happens in the same frame or
 * one later. The second test covers the cases where nothing may be returned.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"
#include "presentation/ParticleDespawner.h"

using namespace pl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A match effect: one burst of particles that live 0.25 s.
const Prefab& EffectPrefab(Scene& scene, bool despawnerFirst) {
    // Components update in the order they were added, so the flag picks whether the despawner
    // looks before or after the particles advance in a frame.
    return scene.GetResources().AddPrefab({.name = "MatchFx", .build = [despawnerFirst](GameObject& go, const Prefab&) {
                                               ParticleDespawner* despawner =
                                                   despawnerFirst ? &go.AddComponent<ParticleDespawner>() : nullptr;
                                               // One burst of 12 at time 0 with equal lifetime
                                               // bounds, so all particles die together after 0.25
                                               // s, about 15 frames at kDt.
                                               auto& ps = go.AddComponent<ParticleSystem>(
                                                   ParticleSystemDef{.bursts = {{0, 12}}, .lifetime = {0.25f, 0.25f}});
                                               if (!despawner) despawner = &go.AddComponent<ParticleDespawner>();
                                               // Linked here, when both components exist whichever
                                               // came first.
                                               despawner->ps = &ps;
                                           }});
}

// Looks at the first pool alone, which is enough while the calling test spawns from a single
// prefab.
bool InPool(const GPoolManager& pool, const GameObject& go) {
    return !go.ActiveSelf() && go.transform().Parent() == &pool.transform() && !pool.Pools().front()->Check(go);
}

}  // namespace

TEST(ParticleDespawner, ReturnsItsObjectOnceTheEffectHasEnded) {
    struct Case {
        const char* name;
        bool despawnerFirst;
        int framesAfterEnd;  // frames between the effect dying and the object going back
    };
    const Case cases[] = {
        {"effect updates first: the same frame", false, 0},
        {"despawner updates first: the next frame", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        LogCapture capture(log);
        Scene scene(SceneDef{.log = &log});
        GPoolManager& pool = GPoolManager::In(scene);
        const Prefab& fx = EffectPrefab(scene, c.despawnerFirst);

        // Twice: a reused effect must play and come back again.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            GameObject* go = pool.Spawn(&fx);
            ASSERT_NE(go, nullptr);
            const ParticleSystem& ps = *go->GetComponent<ParticleSystem>();
            // Holds in the second round too, so taking the effect out of the pool must start it
            // again.
            ASSERT_TRUE(ps.IsPlaying());
            int frame = 0;
            // The cap turns an effect that never ends into a failed assertion below instead of an
            // endless loop.
            while (ps.IsAlive() && frame < 100) {
                EXPECT_TRUE(go->ActiveSelf()) << "returned while the effect was still alive, frame " << frame;
                EXPECT_TRUE(pool.Pools().front()->Check(*go));
                scene.Tick(kDt);
                ++frame;
            }
            ASSERT_FALSE(ps.IsAlive());
            // With the despawner first, it has already looked and seen a live effect in the frame
            // the particles die. The object must therefore still be out, and goes back one tick
            // later.
            for (int i = 0; i < c.framesAfterEnd; ++i) {
                EXPECT_FALSE(InPool(pool, *go));
                scene.Tick(kDt);
            }
            EXPECT_TRUE(InPool(pool, *go));
        }
        EXPECT_EQ(pool.Pools().front()->StoredCount(), 1u) << "one instance served both rounds";
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(ParticleDespawner, LeavesItsObjectAloneWhileTheEffectPlaysOrWithoutOne) {
    Scene scene;
    GPoolManager& pool = GPoolManager::In(scene);
    const Prefab& looping =
        scene.GetResources().AddPrefab({.name = "Sparkle", .build = [](GameObject& go, const Prefab&) {
                                            // Bursts far apart keep it alive with no particles in between.
                                            auto& ps = go.AddComponent<ParticleSystem>(ParticleSystemDef{
                                                .bursts = {{0, 1}, {30, 1}}, .lifetime = {0.1f, 0.1f}});
                                            // The system counts as alive until its last burst, at
                                            // 30 s, has been and gone.
                                            go.AddComponent<ParticleDespawner>().ps = &ps;
                                        }});
    const Prefab& bare = scene.GetResources().AddPrefab(
        {.name = "Bare", .build = [](GameObject& go, const Prefab&) { go.AddComponent<ParticleDespawner>(); }});
    // The two prefabs have separate pools, which is why the checks below ask FindPool for each
    // one.
    GameObject* a = pool.Spawn(&looping);
    GameObject* b = pool.Spawn(&bare);
    // Two seconds lies in the gap: the first particle died at 0.1 s and the next burst comes at 30
    // s. A despawner that looked at the particle count would return the object here.
    scene.AdvanceSeconds(2.0f);
    EXPECT_TRUE(a->GetComponent<ParticleSystem>()->Particles().empty());
    EXPECT_TRUE(a->ActiveSelf());
    // This despawner has no particle system set; it must neither fail on that nor take it as an
    // ended effect.
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(pool.FindPool(&looping)->Check(*a));
    EXPECT_TRUE(pool.FindPool(&bare)->Check(*b));
}
