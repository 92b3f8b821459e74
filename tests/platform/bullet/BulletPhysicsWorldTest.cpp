/*
 * Exercises the Bullet-backed physics world through scene objects and their colliders, with rays,
 * sleeping bodies, body handles and teardown. The ray tests place bodies that stay still and check
 * which one is hit under a layer mask, a length limit and a trigger setting. The later tests let
 * piles settle by running frames until the bodies sleep, then disturb them and look at where they
 * end up. The last group runs the same pile twice, with and without the skipping of quiet steps,
 * and demands identical results.
 */
#include "platform/bullet/BulletPhysicsWorld.h"

#include <gtest/gtest.h>

#include "platform/BallFixture.h"
#include "platform/Camera.h"
#include "platform/LayerMask.h"
#include "platform/PhysicsFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// What is done to the middle sphere before the ray is cast. The first three changes other than
// None take it out of the ray's way only in the cases whose expected hit is "far"; a trigger is
// still hit unless the query ignores triggers.
enum class Change { None, DisableMiddle, DeactivateMiddle, MiddleIsTrigger };

struct RayCase {
    const char* name;
    uint32_t mask;
    float maxDistance;
    Change change;
    TriggerQuery triggers;
    const char* expected;  // nullptr: miss
};

class RaycastCases : public ::testing::TestWithParam<RayCase> {};

}  // namespace

// Three spheres on the +X axis: "near" on the default layer at 3, "middle" and "far" on
// the Dragable layer at 6 and 9. The ray starts at the origin.
TEST_P(RaycastCases, FindsTheNearestColliderItMayHit) {
    const RayCase& c = GetParam();
    // No gravity, so nothing can drift from the positions that the expected distances are worked
    // out from.
    PhysicsScene ps(PhysicsWorldDef{.gravity = {0, 0, 0}});
    ps.Sphere("near", {3, 0, 0}, 0.5f, false);
    GameObject& middle = ps.Sphere("middle", {6, 0, 0}, 0.5f, false);
    GameObject& far = ps.Sphere("far", {9, 0, 0}, 0.5f, false);
    middle.SetLayer(LayerMask::kDragable);
    far.SetLayer(LayerMask::kDragable);
    switch (c.change) {
        case Change::None: break;
        case Change::DisableMiddle: middle.GetComponent<Collider>()->SetEnabled(false); break;
        case Change::DeactivateMiddle: middle.SetActive(false); break;
        case Change::MiddleIsTrigger: middle.GetComponent<Collider>()->SetTrigger(true); break;
    }
    ps.Frames(1);
    const auto hit = ps.World().Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        // googletest evaluates the streamed message only when the check fails, so hit is
        // dereferenced here only if it holds something.
        EXPECT_FALSE(hit.has_value()) << "hit " << hit->gameObject->Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    ASSERT_TRUE(hit->gameObject);
    EXPECT_EQ(hit->gameObject->Name(), c.expected);
    const float centre = hit->gameObject->transform().Position().x;
    // The ray meets the near side of a sphere of radius 0.5: 2.5 for "near", 5.5 for "middle" and
    // 8.5 for "far". This is why a limit of 5 misses the middle sphere and 5.6 reaches it.
    EXPECT_NEAR(hit->distance, centre - 0.5f, 0.03f);
    EXPECT_NEAR(hit->point.x, centre - 0.5f, 0.03f);
    // The normal points out of the surface, back towards the ray's origin.
    EXPECT_NEAR(hit->normal.x, -1.0f, 0.01f);
    EXPECT_EQ(hit->body, hit->gameObject->GetComponent<Collider>()->Body());
}

// Layer 9 is the Dragable layer. The misspelt "Dragabel" is deliberate: an unknown name must add
// no layer to the mask, so the ray hits nothing instead of everything.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, RaycastCases,
    ::testing::Values(
        RayCase{"AllLayersNearest", LayerMask::kAll, 20, Change::None, TriggerQuery::Hit, "near"},
        RayCase{"DragableSkipsDefault", LayerMask::Of(9), 20, Change::None, TriggerQuery::Hit, "middle"},
        RayCase{"DefaultOnly", LayerMask::GetMask({"Default"}), 20, Change::None, TriggerQuery::Hit, "near"},
        RayCase{"NoLayerOfTheseMisses", LayerMask::Of(4), 20, Change::None, TriggerQuery::Hit, nullptr},
        RayCase{"UnknownNameMisses", LayerMask::GetMask({"Dragabel"}), 20, Change::None, TriggerQuery::Hit, nullptr},
        RayCase{"TooShortMisses", LayerMask::Of(9), 5, Change::None, TriggerQuery::Hit, nullptr},
        RayCase{"JustLongEnough", LayerMask::Of(9), 5.6f, Change::None, TriggerQuery::Hit, "middle"},
        RayCase{"DisabledColliderMissed", LayerMask::Of(9), 20, Change::DisableMiddle, TriggerQuery::Hit, "far"},
        RayCase{"InactiveObjectMissed", LayerMask::Of(9), 20, Change::DeactivateMiddle, TriggerQuery::Hit, "far"},
        RayCase{"TriggerHitByDefault", LayerMask::Of(9), 20, Change::MiddleIsTrigger, TriggerQuery::Hit, "middle"},
        RayCase{"TriggerIgnoredOnRequest", LayerMask::Of(9), 20, Change::MiddleIsTrigger, TriggerQuery::Ignore, "far"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, RayThroughTheScreenCentreHitsTheObjectThere) {
    PhysicsScene ps;
    GameObject& camGo = ps.scene.CreateObject("Main Camera");
    camGo.transform().SetPosition({0, 9, -7});
    camGo.transform().SetEulerAngles({55, 0, 0});
    Camera& cam = camGo.AddComponent<Camera>();
    // Placed along the camera's forward axis, so the ray through the middle of the screen must run
    // straight into it whatever the camera's pitch.
    const Vec3 target = camGo.transform().Position() + camGo.transform().Forward() * 11.0f;
    GameObject& obj = ps.Sphere("obj", target, 0.4f, false);
    obj.SetLayer(LayerMask::kDragable);
    const Vec2 centre = ps.scene.ScreenSize() * 0.5f;
    const uint32_t mask = LayerMask::GetMask({"Dragable"});

    const auto hit = ps.World().Raycast(cam.ScreenPointToRay(centre), 20, mask);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.Get(), &obj);
    // The centre is 11 away and the radius is 0.4, so the surface is met at 10.6. That is also why
    // the limit of 10 further down misses.
    EXPECT_NEAR(hit->distance, 11.0f - 0.4f, 0.03f);
    // A third of the screen away the ray passes the object by.
    EXPECT_FALSE(ps.World().Raycast(cam.ScreenPointToRay(centre + Vec2{360, 0}), 20, mask).has_value());
    // And the 20-unit limit the game uses is a real limit.
    EXPECT_FALSE(ps.World().Raycast(cam.ScreenPointToRay(centre), 10, mask).has_value());
}

TEST(PhysicsWorld, LayerChangesReachTheRaysAtOnce) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("s", {0, 0, 5}, 0.5f, false);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(ps.World().Raycast(ray, 20, LayerMask::Of(9)).has_value());
    // No frame runs between this and the next rays, so the new layer has to reach the physics
    // world right away and not at the next step.
    go.SetLayer(9);
    EXPECT_TRUE(ps.World().Raycast(ray, 20, LayerMask::Of(9)).has_value());
    EXPECT_FALSE(ps.World().Raycast(ray, 20, LayerMask::Of(0)).has_value());
}

// Taking an object out of a settled pile must not leave the ones above floating.
TEST(PhysicsWorld, RemovingABodyWakesWhatRestedOnIt) {
    PhysicsScene ps;
    // The floor's top is at y = 0, so the unit boxes rest with their centres at 0.5 and 1.5.
    ps.Box("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    GameObject& lower = ps.Box("lower", {0, 0.5f, 0}, {1, 1, 1}, true);
    GameObject& upper = ps.Box("upper", {0, 1.5f, 0}, {1, 1, 1}, true);
    Rigidbody& up = *upper.GetComponent<Rigidbody>();
    // The cap of 400 frames makes a pile that never sleeps fail the assertion below instead of
    // looping forever. The upper box has to be asleep, since an awake one would fall without being
    // woken.
    for (int i = 0; i < 400 && !up.IsSleeping(); ++i) ps.Frames(1);
    ASSERT_TRUE(up.IsSleeping());
    ASSERT_NEAR(upper.transform().Position().y, 1.5f, 0.05f);

    // The tap path: the lower object becomes a trigger on its way to the tray.
    lower.GetComponent<Collider>()->SetTrigger(true);
    lower.transform().SetPosition({0, 5, 3});
    ps.Frames(90);
    // With its support gone the upper box comes down by one box height, from 1.5 to 0.5. Had it
    // stayed asleep it would still be at 1.5.
    EXPECT_NEAR(upper.transform().Position().y, 0.5f, 0.05f);
}

// Disabling a collider removes its body and enabling it makes a new one in the same slot. The
// index alone therefore cannot tell the two apart, and a handle kept from before must still be
// refused.
TEST(PhysicsWorld, HandlesOfRemovedBodiesStayInvalid) {
    PhysicsScene ps;
    GameObject& a = ps.Sphere("a", {0, 0, 0});
    const BodyId first = a.GetComponent<Collider>()->Body();
    ASSERT_TRUE(ps.World().IsValid(first));
    a.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(ps.World().IsValid(first));
    a.GetComponent<Collider>()->SetEnabled(true);
    const BodyId second = a.GetComponent<Collider>()->Body();
    EXPECT_TRUE(ps.World().IsValid(second));
    EXPECT_EQ(second.index, first.index) << "the slot is reused";
    EXPECT_FALSE(ps.World().IsValid(first)) << "but the old handle does not come back to life";
}

TEST(PhysicsWorld, DestroyingTheSceneWithLiveBodiesIsClean) {
    // Held by pointer so that the whole scene can be torn down at a chosen point inside the test.
    auto ps = std::make_unique<PhysicsScene>();
    for (int i = 0; i < 10; ++i) ps->Sphere(std::string("s").append(std::to_string(i)), {float(i), 0, 0});
    GameObject& parent = ps->scene.CreateObject("parent");
    ps->Hull("child", {0, 3, 0}, BlobPoints(1), {}, &parent.transform());
    ps->Frames(10);
    // Ten spheres and the hull; the parent has no collider and so adds no body.
    EXPECT_EQ(ps->World().Stats().bodies, 11);
    ps.reset();  // under the sanitizer preset this also checks for leaks and stale pointers
}

namespace {

// A way to upset a resting pile. The pull is needed when the pile is built, while apply runs only
// after the rest period. It is a plain function pointer, so the lambdas given for it cannot
// capture anything.
struct Disturbance {
    const char* name;
    float pull;
    void (*apply)(Ball& ball);
};

class QuietSteps : public ::testing::TestWithParam<Disturbance> {};

// A pile settled in the ball, then left alone for two seconds, then disturbed.
struct DisturbedPile {
    // The whole experiment runs in the constructor, so two piles built with the same Disturbance
    // differ only in skipQuietSteps, and their final states can be compared directly.
    DisturbedPile(bool skipQuietSteps, const Disturbance& d)
        : ps(PhysicsWorldDef{.skipQuietSteps = skipQuietSteps}),
          ball(ps, BallSetup{.centre = {0.5f, 1, -1}, .pull = d.pull, .objects = 40}) {
        ball.ReleaseAll();
        // Waits for all objects to sleep, but for no more than 600 frames.
        for (int i = 0; i < 10 * 60 && ball.CountAwake() > 0; ++i) ps.Frames(1);
        for (int i = 0; i < 120; ++i) {
            ps.Frames(1);
            const PhysicsStats st = ps.World().Stats();
            steps += st.stepsLastFrame;
            quietSteps += st.quietStepsLastFrame;
        }
        // Counted before the disturbance, so the test can tell a pile that never settled from one
        // that was woken on purpose.
        awakeAtRest = ball.CountAwake();
        d.apply(ball);
        ps.Frames(150);
    }
    // ball is built from ps, so ps must be declared first; it is then also destroyed last.
    PhysicsScene ps;
    Ball ball;
    int steps = 0, quietSteps = 0, awakeAtRest = 0;
};

}  // namespace

// Steps of a pile at rest leave out Bullet's work; what the pile does once disturbed must
// be exactly what it does when every step ran whole.
TEST_P(QuietSteps, LeaveWhatTheDisturbedPileDoesUnchanged) {
    const Disturbance& d = GetParam();
    DisturbedPile quiet(true, d), whole(false, d);
    // Neither count can be negative, so a sum of zero means both piles were at rest.
    ASSERT_EQ(quiet.awakeAtRest + whole.awakeAtRest, 0) << "the pile did not come to rest";
    EXPECT_EQ(quiet.steps, 120) << "the fixed-step clock runs on while at rest";
    // One of the 120 steps may run whole.
    EXPECT_GE(quiet.quietSteps, 119) << "a pile at rest is stepped quietly from its second step on";
    EXPECT_EQ(whole.quietSteps, 0);
    for (size_t i = 0; i < quiet.ball.objects.size(); ++i) {
        const Transform& a = quiet.ball.objects[i]->transform();
        const Transform& b = whole.ball.objects[i]->transform();
        // Compared exactly, without a tolerance, because even a tiny difference would show that
        // skipping steps had changed the simulation's state.
        ASSERT_EQ(a.Position(), b.Position()) << "object " << i;
        ASSERT_EQ(a.Rotation(), b.Rotation()) << "object " << i;
    }
}

// The cases wake the pile in different ways: a new velocity, a turn of the ball, or the loss of
// one body. The last one has a pull of zero.
INSTANTIATE_TEST_SUITE_P(
    RestingPile, QuietSteps,
    ::testing::Values(
        Disturbance{"Pushed", 9.81f,
                    [](Ball& b) { b.objects[3]->GetComponent<Rigidbody>()->SetVelocity({0, 3, 1}); }},
        // Turned while held by the pull: carried asleep, then pushed.
        Disturbance{"TurnedThenPushed", 9.81f,
                    [](Ball& b) {
                        b.root->transform().Rotate(Vec3{0, 0, 1}, 25.0f, Space::World);
                        // Gives the turned ball 30 frames before the push, so the two disturbances
                        // do not fall on the same step.
                        b.s.Frames(30);
                        b.objects[8]->GetComponent<Rigidbody>()->SetAngularVelocity({4, 0, 0});
                    }},
        Disturbance{"OneTakenOut", 9.81f, [](Ball& b) { b.objects[5]->GetComponent<Collider>()->SetEnabled(false); }},
        Disturbance{"PlainGravityTurned", 0, [](Ball& b) { b.root->transform().Rotate(Vec3{1, 0, 0}, 40.0f, Space::World); }}),
    [](const auto& info) { return std::string(info.param.name); });
