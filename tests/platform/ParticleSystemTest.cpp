/*
 * Drives particle effects through a scene and checks their timing, motion, emission shapes and
 * repeatability. Most tests add the component to an object, advance the scene in frames, and count
 * the particles left. The emission tests instead call Emit directly and never tick, so they see
 * particles exactly as they are born. Playing and alive are separate states throughout: a stopped
 * effect stays alive while particles remain, and an effect waiting for Play is neither.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"

using namespace pl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A single burst at time 0. Equal ends in the lifetime and speed ranges remove the randomness, so
// deaths can be predicted to the frame.
ParticleSystemDef Burst(int count, float lifetime) {
    return {.bursts = {{0, count}}, .lifetime = {lifetime, lifetime}, .startSpeed = {1, 1}};
}

// Frames until the effect is no longer alive, or -1 if it still is after `limit` frames.
int FramesUntilDead(Scene& scene, const ParticleSystem& ps, int limit = 1000) {
    // Counting begins at 1 because the check follows the tick. Frames run before this call are not
    // included.
    for (int i = 1; i <= limit; ++i) {
        scene.Tick(kDt);
        if (!ps.IsAlive()) return i;
    }
    return -1;
}

}  // namespace

TEST(ParticleSystem, ABurstPlaysOnAwakeLivesItsLifetimeAndEnds) {
    Scene scene;
    // Adding the component to an active object starts the effect, but the burst at time 0 waits
    // for the first tick.
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(Burst(5, 0.5f));
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive()) << "a burst still to fire keeps it alive";
    EXPECT_TRUE(ps.Particles().empty());

    scene.Tick(kDt);
    EXPECT_EQ(ps.Particles().size(), 5u);
    EXPECT_TRUE(ps.IsPlaying());
    // Born in frame 1, a 0.5 s particle dies 30 frames later.
    EXPECT_EQ(FramesUntilDead(scene, ps), 30);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsPlaying()) << "a finished effect stops playing by itself";
}

TEST(ParticleSystem, StopFiresNoMoreBurstsButLetsParticlesLiveOut) {
    Scene scene;
    ParticleSystemDef def = Burst(4, 0.5f);
    def.bursts.push_back({.time = 0.2f, .count = 6});
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(def);
    scene.Tick(kDt);
    ASSERT_EQ(ps.Particles().size(), 4u);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // This passes the second burst's time of 0.2 s but ends before the first particles reach 0.5
    // s, so exactly the first four must remain.
    scene.AdvanceSeconds(0.3f);
    EXPECT_EQ(ps.Particles().size(), 4u) << "the 0.2 s burst must not fire after Stop";
    // A positive count means the effect ended within the limit; -1 would mean it never did.
    EXPECT_GT(FramesUntilDead(scene, ps), 0);
}

TEST(ParticleSystem, ClearRemovesParticlesAndLeavesLaterBurstsToFire) {
    Scene scene;
    // With a 2 s lifetime, nothing can die of age during the test, so an empty list is the work of
    // Clear.
    ParticleSystemDef def = Burst(4, 2.0f);
    def.bursts.push_back({.time = 0.2f, .count = 6});
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(def);
    scene.Tick(kDt);
    ps.Clear();
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // The clock keeps running after Clear and now passes 0.2 s. Six particles means the later
    // burst fired and the first one did not fire again.
    scene.AdvanceSeconds(0.25f);
    EXPECT_EQ(ps.Particles().size(), 6u);
}

TEST(ParticleSystem, WithoutPlayOnAwakeItWaitsForPlayAndPlayDoesNotRestart) {
    Scene scene;
    ParticleSystemDef def = Burst(3, 1.0f);
    def.playOnAwake = false;
    def.bursts.push_back({.time = 0.5f, .count = 2});
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(def);
    scene.AdvanceSeconds(0.1f);
    EXPECT_FALSE(ps.IsPlaying());
    // A burst is still to come, yet that does not count as alive until Play is called.
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_TRUE(ps.Particles().empty());

    ps.Play();
    scene.AdvanceSeconds(0.3f);
    const float elapsed = ps.Elapsed();
    // A restart would set Elapsed back to 0 and fire the first burst again. Instead the clock goes
    // on from about 0.3 s to 0.6 s, past the burst at 0.5 s, which brings the count from 3 to 5.
    ps.Play();  // already playing
    EXPECT_FLOAT_EQ(ps.Elapsed(), elapsed);
    EXPECT_EQ(ps.Particles().size(), 3u);
    scene.AdvanceSeconds(0.3f);
    EXPECT_EQ(ps.Particles().size(), 5u);
}

TEST(ParticleSystem, EachActivationRestartsAndDeactivationClears) {
    Scene scene;
    GameObject& go = scene.CreateObject("fx");
    auto& ps = go.AddComponent<ParticleSystem>(Burst(5, 1.0f));
    // Half of the lifetime has passed, so the particles are still alive when the object is
    // switched off.
    scene.AdvanceSeconds(0.5f);
    go.SetActive(false);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_TRUE(ps.Particles().empty());
    go.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    // The clock is back at 0, which is why the next tick fires the burst again.
    EXPECT_FLOAT_EQ(ps.Elapsed(), 0);
    scene.Tick(kDt);
    EXPECT_EQ(ps.Particles().size(), 5u);
}

TEST(ParticleSystem, ATimeScaleOfZeroFreezesIt) {
    Scene scene;
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(Burst(2, 0.2f));
    scene.Tick(kDt);
    const Vec3 before = ps.Particles()[0].position;
    scene.Time().SetTimeScale(0);
    // One second is five lifetimes, so the particles would be gone if any of it counted.
    scene.AdvanceSeconds(1.0f);
    ASSERT_EQ(ps.Particles().size(), 2u);
    EXPECT_EQ(ps.Particles()[0].position, before);
    scene.Time().SetTimeScale(1);
    EXPECT_GT(FramesUntilDead(scene, ps), 0);
}

TEST(ParticleSystem, MotionColourAndSizeFollowTheirRules) {
    Scene scene;
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(
        ParticleSystemDef{.bursts = {{0, 1}},
                          .lifetime = {1, 1},
                          .startSpeed = {0, 0},
                          .startSize = {0.4f, 0.4f},
                          .endSizeFactor = 0,
                          .startColor = {1, 0.5f, 1, 1},
                          .colorOverLife = {{1, Color{1, 1, 1, 0}}, {0, Color{1, 1, 0, 1}}},  // given out of order
                          .gravity = {0, -10, 0}});
    scene.Tick(kDt);
    ASSERT_EQ(ps.Particles().size(), 1u);
    const Particle& p0 = ps.Particles()[0];
    // The colour is the start colour times the gradient at age 0, channel by channel: {1, 0.5, 1,
    // 1} times {1, 1, 0, 1}. It also shows that the gradient keys get sorted by time, since the
    // key for time 1 was listed first.
    EXPECT_EQ(p0.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(p0.size, 0.4f);

    // Thirty more frames make 0.5 s, half of the lifetime. The tick that created the particle did
    // not age it.
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    // Gravity of -10 over 0.5 s gives -5. The position check below can tell the update order
    // apart: velocity first falls about 1.292, position first would fall about 1.208, and the
    // tolerance is 0.001.
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
    // Velocity first, then position, each frame: 10 * dt^2 * (1 + 2 + ... + 30).
    EXPECT_NEAR(p.position.y, -10.0f * kDt * kDt * 465, 1e-3f);
    // At half life the size factor is midway between 1 and 0, so 0.4 becomes 0.2. Alpha has gone
    // halfway from 1 to 0 and blue halfway from 0 to 1, while green stays at 1 * 0.5.
    EXPECT_NEAR(p.size, 0.2f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
}

TEST(ParticleSystem, ShapesEmitWhereAndWhichWayTheySay) {
    // The check runs on one particle at a time, because each shape has its own rule for position
    // and direction.
    struct Case {
        const char* name;
        ParticleShape shape;
        std::function<void(const Particle&)> check;
    };
    const Case cases[] = {
        {"sphere", ParticleShape::Sphere,
         [](const Particle& p) {
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
             // outward: along the offset from the centre
             if (glm::length(p.position) > 1e-3f) {
                 // The dot product of two unit vectors is 1 when they point the same way. Points
                 // very near the centre are skipped, as their offset gives no reliable direction.
                 EXPECT_NEAR(glm::dot(glm::normalize(p.position), glm::normalize(p.velocity)), 1.0f, 1e-3f);
             }
         }},
        {"hemisphere", ParticleShape::Hemisphere,
         [](const Particle& p) {
             EXPECT_GE(p.position.y, 0.0f);
             EXPECT_GE(p.velocity.y, 0.0f);
         }},
        {"cone", ParticleShape::Cone,
         [](const Particle& p) {
             EXPECT_FLOAT_EQ(p.position.y, 0.0f);
             // The cone starts from a disc of radius 2 in the xz plane and opens along +y.
             EXPECT_LE(std::hypot(p.position.x, p.position.z), 2.0f + 1e-4f);
             // The y part of a unit vector is the cosine of its angle to the y axis, so acos gives
             // the tilt to compare with coneAngle.
             const float angle = std::acos(glm::normalize(p.velocity).y) * kRadToDeg;
             EXPECT_LE(angle, 30.0f + 1e-3f);
         }},
        {"circle", ParticleShape::Circle,
         [](const Particle& p) {
             // Unlike the cone's base, the circle lies in the xy plane, and its particles also
             // move within that plane.
             EXPECT_FLOAT_EQ(p.position.z, 0.0f);
             EXPECT_FLOAT_EQ(p.velocity.z, 0.0f);
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(ParticleSystemDef{
            .startSpeed = {1, 1}, .shape = c.shape, .radius = 2, .coneAngle = 30, .playOnAwake = false});
        // Emit works although the effect is not playing. With no tick afterwards, gravity and
        // motion cannot disturb the values being checked.
        ps.Emit(200);
        ASSERT_EQ(ps.Particles().size(), 200u);
        for (const Particle& p : ps.Particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
            c.check(p);
        }
    }
}

TEST(ParticleSystem, WorldSpaceEmitsFromTheObjectAndLocalSpaceMovesWithIt) {
    Scene scene;
    GameObject& go = scene.CreateObject("fx");
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetEulerAngles({0, 0, 180});  // upside down: a cone emits downward
    // A cone angle of 0 leaves one possible direction, the object's own up axis, so the velocity
    // can be checked exactly.
    ParticleSystemDef def{.startSpeed = {1, 1}, .shape = ParticleShape::Cone, .coneAngle = 0, .playOnAwake = false};
    auto& world = go.AddComponent<ParticleSystem>(def);
    // Both components sit on the same object and differ in space alone.
    def.space = ParticleSpace::Local;
    auto& local = go.AddComponent<ParticleSystem>(def);
    world.Emit(1);
    local.Emit(1);
    EXPECT_NEAR(glm::distance(world.Particles()[0].position, Vec3(10, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(world.Particles()[0].velocity.y, -1.0f, 1e-5f);
    // In local space the particle keeps the object's own coordinates: it starts at the origin and
    // moves up, without the object's offset or half turn.
    EXPECT_EQ(local.Particles()[0].position, Vec3(0, 0, 0));
    EXPECT_NEAR(local.Particles()[0].velocity.y, 1.0f, 1e-5f);
}

TEST(ParticleSystem, TheSameSeedReplaysTheSameParticles) {
    // Each run builds a fresh scene, so the seed is the sole difference between runs.
    auto run = [](uint64_t seed) {
        Scene scene(SceneDef{.seed = seed});
        auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(ParticleSystemDef{
            .bursts = {{0, 20}}, .lifetime = {0.5f, 1.5f}, .shape = ParticleShape::Sphere, .radius = 1});
        // This is shorter than the smallest lifetime of 0.5 s, so none of the 20 particles has
        // died when they are compared.
        scene.AdvanceSeconds(0.2f);
        std::vector<float> out;
        for (const Particle& p : ps.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.lifetime});
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    // Without this check, particles that ignored the seed altogether would pass.
    EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystem, MaxParticlesCutsBurstsShort) {
    Scene scene;
    ParticleSystemDef def = Burst(8, 1);
    def.bursts.push_back({.time = 0.1f, .count = 8});
    // The two bursts ask for 16 in total. The first places 8, all still alive at 0.1 s with a
    // lifetime of 1 s, so the second can add just 2.
    def.maxParticles = 10;
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(def);
    scene.AdvanceSeconds(0.2f);
    EXPECT_EQ(ps.Particles().size(), 10u);
}
