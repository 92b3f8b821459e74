/*
 * Checks that Rigidbody behaves as game code expects when it is driven through its settings and
 * its object's transform. Each test builds a PhysicsScene, sets velocities, constraints or poses,
 * runs a number of frames and compares the result with simple mechanics. Motion goes both ways:
 * steps move the transform, and a transform moved by code carries the body with it. Several tests
 * also follow a body through being frozen, made a trigger, deactivated or stripped of its
 * Rigidbody, where stale velocity or pose would show.
 */
#include "platform/Rigidbody.h"

#include <gtest/gtest.h>

#include "platform/LayerMask.h"
#include "platform/PhysicsFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Degrees between two rotations; atan2 stays precise for tiny angles where acos does not.
float AngleBetween(const Quat& a, const Quat& b) {
    // The rotation that leads from a to b. Its vector part has the length of the sine of half the
    // angle and w is the cosine, so a quarter turn gives 0.707 for both and atan2 returns 45
    // degrees, doubled to 90. Taking the absolute value of w makes q and -q, which are the same
    // rotation, give the same angle.
    const Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return 2 * std::atan2(glm::length(Vec3{r.x, r.y, r.z}), std::fabs(r.w)) * kRadToDeg;
}

// moves and turns say what the constraint set still allows, and so which of the two checks must
// find a change and which must find none.
struct ConstraintCase {
    const char* name;
    BodyConstraints constraints;
    bool moves;
    bool turns;
};

class ConstraintSets : public ::testing::TestWithParam<ConstraintCase> {};

}  // namespace

// A box under gravity, spun and hit off-centre by a fast ball: only what the set leaves
// free may change. The unconstrained case shows the set-up does turn and move a box.
TEST_P(ConstraintSets, HoldUnderTorqueAndOffCentreHits) {
    const ConstraintCase& c = GetParam();
    PhysicsScene ps;
    GameObject& box = ps.Box("box", {0, 0, 0}, {1, 1, 1}, true, RigidbodyDef{.constraints = c.constraints});
    box.transform().SetEulerAngles({0, 20, 0});
    Rigidbody& rb = *box.GetComponent<Rigidbody>();
    // Asks for spin even where rotation is frozen; in those cases the request must have no effect.
    rb.SetAngularVelocity({0, 0, 4});
    // The ball starts 0.35 above the box's centre, so the hit has a lever arm and pushes and turns
    // at once. It ignores gravity and would otherwise fly straight on at its full speed.
    GameObject& ball = ps.Sphere("ball", {-1.0f, 0.35f, 0}, 0.25f, true, RigidbodyDef{.mass = 2, .useGravity = false});
    ball.GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
    // Taken after the box was turned by 20 degrees, so that the set-up itself does not count as
    // movement.
    const Vec3 p0 = box.transform().Position();
    const Quat q0 = box.transform().Rotation();
    ps.Frames(40);

    const float moved = glm::length(box.transform().Position() - p0);
    const float turned = AngleBetween(box.transform().Rotation(), q0);
    if (c.moves) {
        // Over 40 frames free fall alone covers about 2 units, well past this limit.
        EXPECT_GT(moved, 0.5f);
    } else {
        // Exact equality is meant: a held body must not creep at all, not even by a rounding error
        // per step.
        EXPECT_EQ(box.transform().Position(), p0);
        EXPECT_EQ(rb.Velocity(), Vec3(0));
    }
    if (c.turns) {
        EXPECT_GT(turned, 10.0f);
    } else {
        // The angle is computed from quaternions and carries rounding, so it gets a small
        // tolerance, while the angular velocity must be exactly zero.
        EXPECT_LT(turned, 1e-3f);
        EXPECT_EQ(rb.AngularVelocity(), Vec3(0));
    }
    // Guards the set-up: at 12 units per second without gravity the ball slows down only by
    // hitting something, and without a hit the frozen cases would pass for nothing.
    EXPECT_LT(ball.GetComponent<Rigidbody>()->Velocity().x, 10.0f) << "the ball must have hit the box";
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, ConstraintSets,
                         ::testing::Values(ConstraintCase{"None", BodyConstraints::None, true, true},
                                           ConstraintCase{"FreezeRotation", BodyConstraints::FreezeRotation, true, false},
                                           ConstraintCase{"FreezeAll", BodyConstraints::FreezeAll, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, FreezingStopsAtOnceAndUnfreezingFreesAgain) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("s", {0, 0, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    rb.SetVelocity({3, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    ps.Frames(5);
    rb.SetConstraints(BodyConstraints::FreezeAll);
    // Read before any further step, so freezing itself has to clear both velocities instead of
    // leaving that to the next simulation step.
    EXPECT_EQ(rb.Velocity(), Vec3(0));
    EXPECT_EQ(rb.AngularVelocity(), Vec3(0));
    rb.SetVelocity({5, 0, 0});
    EXPECT_EQ(rb.Velocity(), Vec3(0)) << "a frozen body keeps zero velocity";
    const Vec3 held = go.transform().Position();
    ps.Frames(30);
    EXPECT_EQ(go.transform().Position(), held);

    rb.SetConstraints(BodyConstraints::None);
    ps.Frames(10);
    // Ten frames of free fall from rest cover about 0.14 units. Falling further would hint at
    // speed kept from before the freeze.
    EXPECT_LT(go.transform().Position().y, held.y - 0.1f) << "free again, gravity acts";
}

TEST(Rigidbody, GravityDragAndVelocityFollowTheirSettings) {
    PhysicsScene ps;
    // The three spheres stand 10 units apart so that they cannot touch, and each one shows a
    // single effect.
    GameObject& coast = ps.Sphere("coast", {0, 0, 0}, 0.2f, true, RigidbodyDef{.useGravity = false});
    GameObject& fall = ps.Sphere("fall", {10, 0, 0}, 0.2f);
    GameObject& draggy = ps.Sphere("draggy", {20, 0, 0}, 0.2f, true, RigidbodyDef{.drag = 1, .useGravity = false});
    coast.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    draggy.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    ps.Frames(60);
    // One second at 2 units per second; the tolerance is slightly more than the 0.033 units
    // covered in one frame.
    EXPECT_NEAR(coast.transform().Position().x, 2.0f, 0.04f);
    EXPECT_NEAR(coast.transform().Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(fall.transform().Position().y, -0.5f * 9.81f, 0.25f);
    // Drag 1 makes speed decay exponentially, so after one second 2 * exp(-1), about 0.74, is
    // left.
    EXPECT_NEAR(glm::length(draggy.GetComponent<Rigidbody>()->Velocity()), 2 * std::exp(-1.0f), 0.02f);

    // Switched off mid-flight (the level clear does this): the body keeps its speed and
    // stops accelerating.
    Rigidbody& rb = *fall.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    const Vec3 v = rb.Velocity();
    ps.Frames(30);
    EXPECT_NEAR(rb.Velocity().y, v.y, 1e-3f);
}

TEST(Rigidbody, ATriggerIgnoresGravityAndGetsItsVelocityBackWhenItStops) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("flyer", {0, 0, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    Collider& col = *go.GetComponent<Collider>();
    col.SetTrigger(true);
    rb.SetVelocity({0, 0, 0});
    ps.Frames(30);
    // Gravity is still switched on for this body, so it is the trigger state that holds it in
    // place.
    EXPECT_EQ(go.transform().Position(), Vec3(0)) << "in the tray nothing pulls it";
    // A tween moves it; the body follows.
    go.transform().SetPosition({1, 2, 0});
    ps.Frames(1);
    EXPECT_EQ(go.transform().Position(), Vec3(1, 2, 0));
    // Back into the ball with a kick, in the order the game does it.
    col.SetTrigger(false);
    rb.SetConstraints(BodyConstraints::None);
    // The kick comes after the trigger is switched off, when the body takes part in the simulation
    // again. Six frames at 5 units per second lift it by 0.5 less about 0.05 for gravity, from 2
    // to roughly 2.45.
    rb.SetVelocity({0, 5, 0});
    ps.Frames(6);
    EXPECT_GT(go.transform().Position().y, 2.3f);
}

TEST(Rigidbody, KinematicFollowsItsTransformAndPushes) {
    // Without gravity the ball stays where it is until the paddle reaches it, so any motion it
    // shows comes from the push.
    PhysicsScene ps(PhysicsWorldDef{.gravity = {0, 0, 0}});
    GameObject& paddle = ps.Box("paddle", {-2, 0, 0}, {0.5f, 2, 2}, true, RigidbodyDef{.isKinematic = true});
    GameObject& ball = ps.Sphere("ball", {0, 0, 0}, 0.4f);
    for (int f = 0; f < 60; ++f) {
        // Moved through the transform, not by a velocity: 0.05 per frame is 3 units per second,
        // and 60 frames take the paddle from -2 to 1.
        paddle.transform().Translate({0.05f, 0, 0}, Space::World);
        ps.Frames(1);
    }
    EXPECT_NEAR(paddle.transform().Position().x, 1.0f, 1e-4f) << "nothing pushes a kinematic body back";
    // The paddle's front face ends at 1 + 0.25, so the ball's centre must lie beyond that.
    EXPECT_GT(ball.transform().Position().x, 1.25f) << "the ball was pushed ahead of the paddle";
    EXPECT_GT(ball.GetComponent<Rigidbody>()->Velocity().x, 1.0f);
}

TEST(Rigidbody, CodeMovesTeleportTheBodyAndWakeIt) {
    PhysicsScene ps;
    // One unit thick and centred at -0.5, so its top is at y = 0 and a resting sphere of radius
    // 0.5 has its centre at 0.5.
    ps.Box("floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject& go = ps.Sphere("s", {0, 0.5f, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    // Stops as soon as the body sleeps; the limit of 300 frames keeps a body that never settles
    // from hanging the test, and the assertion below reports it.
    for (int i = 0; i < 300 && !rb.IsSleeping(); ++i) ps.Frames(1);
    ASSERT_TRUE(rb.IsSleeping());

    go.transform().SetPosition({4, 3, 0});
    // No frame runs between the move and the ray, so the query must already use the new pose.
    // Coming from above, it meets the sphere at its top, 3 + 0.5.
    const auto hit = ps.World().Raycast(Ray{{4, 10, 0}, {0, -1, 0}}, 20);
    ASSERT_TRUE(hit.has_value()) << "queries see a code move before any step";
    EXPECT_EQ(hit->gameObject.Get(), &go);
    EXPECT_NEAR(hit->point.y, 3.5f, 0.05f);
    ps.Frames(1);
    EXPECT_FALSE(rb.IsSleeping());
    // Falling the 2.5 units takes about 43 frames; the rest is time to settle. A body left asleep
    // would hang in the air instead.
    ps.Frames(90);
    EXPECT_NEAR(go.transform().Position().y, 0.5f, 0.05f) << "it fell back to the floor at its new place";
    EXPECT_NEAR(go.transform().Position().x, 4.0f, 0.05f);
}

TEST(Rigidbody, ScaleResizesTheShape) {
    PhysicsScene ps;
    ps.Box("floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject& go = ps.Sphere("s", {0, 0.05f, 0});
    // The radius shrinks to 0.05, which is also its starting height, so the small sphere begins
    // just touching the floor.
    go.transform().SetLocalScale(0.1f);
    ps.Frames(60);
    EXPECT_NEAR(go.transform().Position().y, 0.05f, 0.02f);
    // The spawn tween grows objects; the grown body rests on its full radius.
    for (int f = 1; f <= 18; ++f) {
        // Grows in 18 equal steps and ends at exactly full scale. The shape grows into the floor
        // each time, so contact has to lift the body as it goes.
        go.transform().SetLocalScale(0.1f + 0.9f * float(f) / 18);
        ps.Frames(1);
    }
    ps.Frames(90);
    EXPECT_NEAR(go.transform().Position().y, 0.5f, 0.03f);
}

TEST(Rigidbody, PosesBetweenFixedStepsAreInterpolated) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("s", {0, 0, 0});
    // A few frames first, so that the sphere is already falling and there are two different poses
    // to blend between.
    ps.Frames(4, 1.0f / 120);
    float last = go.transform().Position().y;
    // Two frames per fixed step: without interpolation every second frame would repeat.
    for (int f = 0; f < 20; ++f) {
        ps.Frames(1, 1.0f / 120);
        const float y = go.transform().Position().y;
        // Strictly lower each time: a repeated height would mean the frame showed a step's pose
        // without blending.
        EXPECT_LT(y, last) << "frame " << f;
        last = y;
    }
}

TEST(Rigidbody, NothingMovesWhileTheTimeScaleIsZero) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("s", {0, 0, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    rb.SetVelocity({1, 0, 0});
    // Gets the body moving first, so that standing still afterwards is the work of the time scale
    // and not of rest.
    ps.Frames(10);
    ps.scene.Time().SetTimeScale(0);
    const Vec3 p = go.transform().Position();
    const Vec3 v = rb.Velocity();
    ps.Frames(60);
    EXPECT_EQ(go.transform().Position(), p);
    EXPECT_EQ(rb.Velocity(), v);
    // Confirms that no step was run at all, rather than steps that happened to change nothing.
    EXPECT_EQ(ps.World().Stats().stepsLastFrame, 0);
    ps.scene.Time().SetTimeScale(1);
    ps.Frames(1);
    // One frame after time resumes the body moves again with the velocity it had kept.
    EXPECT_NE(go.transform().Position(), p);
}

namespace {
struct OrderCase {
    const char* name;
    bool rigidbodyFirst;
};
class AttachOrder : public ::testing::TestWithParam<OrderCase> {};
}  // namespace

// Pool instances get their components in either order; the body ends up the same.
TEST_P(AttachOrder, EitherOrderGivesADynamicBodyAndRemovingTheRigidbodyMakesItStatic) {
    PhysicsScene ps;
    GameObject& go = ps.scene.CreateObject("o");
    if (GetParam().rigidbodyFirst) {
        // There is no collider yet and so no body to take the velocity; the Rigidbody has to hold
        // it until the collider arrives.
        go.AddComponent<Rigidbody>().SetVelocity({0, 3, 0});
        go.AddComponent<SphereCollider>();
    } else {
        go.AddComponent<SphereCollider>();
        go.AddComponent<Rigidbody>().SetVelocity({0, 3, 0});
    }
    Collider& col = *go.GetComponent<Collider>();
    ASSERT_TRUE(col.Body());
    EXPECT_EQ(ps.World().Settings(col.Body()).motion, BodyMotion::Dynamic);
    ps.Frames(6);
    // Six frames at 3 units per second give 0.3, less about 0.05 for gravity. If the velocity were
    // lost the sphere would be below its start.
    EXPECT_GT(go.transform().Position().y, 0.2f) << "the velocity given before the body existed was kept";

    // The collider keeps a body without an enabled Rigidbody, but it turns static, so the
    // remaining upward speed must not carry it further.
    go.GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(ps.World().Settings(col.Body()).motion, BodyMotion::Static);
    const Vec3 p = go.transform().Position();
    ps.Frames(30);
    EXPECT_EQ(go.transform().Position(), p);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, AttachOrder,
                         ::testing::Values(OrderCase{"RigidbodyFirst", true}, OrderCase{"ColliderFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ReactivatedObjectStartsAtRestWhereItWasPlaced) {
    PhysicsScene ps;
    GameObject& go = ps.Sphere("s", {0, 0, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 4, 0});
    rb.SetConstraints(BodyConstraints::FreezeAll);
    // Deactivating takes the body out of the world, as the next check shows, so the move below
    // reaches just the transform and the new body has to pick it up from there.
    go.SetActive(false);
    EXPECT_FALSE(go.GetComponent<Collider>()->Body());
    go.transform().SetPosition({3, 3, 3});
    go.SetActive(true);
    rb.SetConstraints(BodyConstraints::None);
    // The speed of 4 given at the start must not come back, neither through the reactivation nor
    // through lifting the freeze.
    EXPECT_EQ(rb.Velocity(), Vec3(0));
    // No frame has run since the object was switched on, so the body must stand at the new place
    // from the moment it is made.
    const auto hit = ps.World().Raycast(Ray{{3, 10, 3}, {0, -1, 0}}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.Get(), &go);
}

TEST(Rigidbody, BadMassFromDataIsLoggedAndReplaced) {
    PhysicsScene ps;
    LogCapture capture(ps.log);
    GameObject& go = ps.Sphere("apple", {0, 0, 0});
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    rb.SetMass(-2);
    EXPECT_EQ(rb.Mass(), 1.0f);
    // The warning has to name the object, so that the bad data can be traced to its source.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "apple"));
    // NaN fails every ordered comparison, so a check for mass <= 0 alone would let it through into
    // the solver.
    rb.SetMass(std::nanf(""));
    EXPECT_EQ(rb.Mass(), 1.0f);
}
