#include "platform/SphereContainer.h"

#include <gtest/gtest.h>

#include "platform/BallFixture.h"
#include "platform/LayerMask.h"

using namespace pl;
using namespace pl::test;

namespace {

struct PileCase {
    const char* name;
    Vec3 centre;
    Vec3 spawnOffset;
    float pull;
};

class ReleasedPile : public ::testing::TestWithParam<PileCase> {};

}  // namespace

// The whole level's worth of objects released at one point separates, never leaves the
// ball and comes to rest: the game relies on this instead of placing objects itself.
TEST_P(ReleasedPile, StaysInsideAndSleepsWithinSecondsOfTheLastRelease) {
    const PileCase& c = GetParam();
    PhysicsScene ps;
    Ball ball(ps, BallSetup{.centre = c.centre, .spawnOffset = c.spawnOffset, .pull = c.pull});
    ball.ReleaseAll();
    ASSERT_EQ(ball.objects.size(), 144u);

    int frame = 0;
    const int limit = 6 * 60;
    for (; frame < limit && ball.CountAwake() > 0; ++frame) {
        ps.Frames(1);
        ASSERT_EQ(ball.CountOutside(), 0) << "an object left the ball at frame " << frame;
    }
    EXPECT_EQ(ball.CountAwake(), 0) << "the pile was still moving 6 s after the last release";
    EXPECT_EQ(ps.World().Stats().awakeBodies, 0);

    // Separated: no two centres closer than the smallest object allows.
    float closest = 1e9f;
    for (size_t i = 0; i < ball.objects.size(); ++i) {
        for (size_t j = i + 1; j < ball.objects.size(); ++j) {
            closest = std::min(closest, glm::length(ball.objects[i]->transform().Position() -
                                                    ball.objects[j]->transform().Position()));
        }
    }
    EXPECT_GT(closest, 0.3f);
    // Asleep means still: another second changes nothing.
    const Vec3 before = ball.objects[7]->transform().Position();
    ps.Frames(60);
    EXPECT_EQ(ball.objects[7]->transform().Position(), before);
}

INSTANTIATE_TEST_SUITE_P(Ball, ReleasedPile,
                         ::testing::Values(PileCase{"PullSpawnAtCentre", {0, 0, 0}, {0, 0, 0}, 9.81f},
                                           PileCase{"PullSpawnHighBallOffOrigin", {1, -2, 0.5f}, {0, 2.5f, 0}, 9.81f},
                                           PileCase{"PlainGravity", {0, 0, 0}, {0, 1.5f, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A settled pile of `n` objects in a ball centred away from the origin.
struct SettledBall {
    explicit SettledBall(float pull, int n = 40)
        : ball(ps, BallSetup{.centre = {0.5f, 1, -1}, .pull = pull, .objects = n}) {
        ball.ReleaseAll();
        for (int i = 0; i < 8 * 60 && ball.CountAwake() > 0; ++i) ps.Frames(1);
    }
    PhysicsScene ps;
    Ball ball;
};

}  // namespace

// Swiping turns the ball root; everything on it turns along. With a pull the turned pile is
// still in balance, so it stays asleep and the frame stays cheap while the player swipes.
TEST(SphereContainer, TurningTheRootCarriesASleepingPileRigidly) {
    SettledBall sb(9.81f);
    Ball& ball = sb.ball;
    ASSERT_EQ(ball.CountAwake(), 0);
    std::vector<Vec3> local;
    for (GameObject* o : ball.objects) local.push_back(o->transform().LocalPosition());

    Transform& root = ball.root->transform();
    for (int f = 0; f < 60; ++f) {
        root.Rotate(Vec3{0.3f, 0.2f, 0.9f}, 3.0f, Space::World);
        root.Translate(Vec3{0.01f, 0, 0}, Space::World);
        sb.ps.Frames(1);
        for (size_t i = 0; i < ball.objects.size(); ++i) {
            ASSERT_LT(glm::length(ball.objects[i]->transform().LocalPosition() - local[i]), 1e-3f)
                << "object " << i << " slid inside the turning ball at frame " << f;
        }
    }
    EXPECT_EQ(ball.CountAwake(), 0);

    // The bodies went along, not only the drawn transforms: a ray aimed at where one object
    // is drawn now finds that very object.
    GameObject* target = ball.objects[0];
    for (GameObject* o : ball.objects) {
        if (glm::length(o->transform().LocalPosition()) > glm::length(target->transform().LocalPosition())) target = o;
    }
    const Vec3 at = target->transform().Position();
    const Vec3 out = glm::normalize(at - root.Position());
    const auto hit = sb.ps.World().Raycast(Ray{at + out * 6.0f, -out}, 20, LayerMask::GetMask({"Dragable"}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.Get(), target);
}

// Under plain gravity a turned pile is no longer in balance: it wakes and falls to the new
// bottom of the ball, still inside.
TEST(SphereContainer, TurnedPileUnderGravityFallsToTheNewBottomInside) {
    SettledBall sb(0, 60);
    Ball& ball = sb.ball;
    ASSERT_EQ(ball.CountAwake(), 0);
    Transform& root = ball.root->transform();
    for (int f = 0; f < 30; ++f) {
        root.Rotate(Vec3{0, 0, 1}, 6.0f, Space::World);  // half a turn in half a second
        sb.ps.Frames(1);
        ASSERT_EQ(ball.CountOutside(), 0);
    }
    EXPECT_GT(ball.CountAwake(), 0);
    for (int f = 0; f < 5 * 60; ++f) {
        sb.ps.Frames(1);
        ASSERT_EQ(ball.CountOutside(), 0) << "frame " << f;
    }
    float meanY = 0;
    for (GameObject* o : ball.objects) meanY += o->transform().Position().y - root.Position().y;
    meanY /= float(ball.objects.size());
    EXPECT_LT(meanY, -1.0f) << "the pile should lie in the lower half of the ball again";
}

TEST(SphereContainer, PullActsOnlyInsideAndOnlyWithGravityOn) {
    PhysicsScene ps;
    GameObject& root = ps.scene.CreateObject("GameParent");
    root.transform().SetPosition({0, 5, 0});
    root.AddComponent<SphereContainer>(SphereContainerDef{.radius = 4, .pull = 9.81f});
    GameObject& inside = ps.Sphere("inside", {3, 5, 0}, 0.3f);
    GameObject& weightless = ps.Sphere("weightless", {-3, 5, 0}, 0.3f, true, RigidbodyDef{.useGravity = false});
    GameObject& outside = ps.Sphere("outside", {10, 5, 0}, 0.3f);
    ps.Frames(30);
    const Vec3 in = inside.transform().Position();
    EXPECT_LT(in.x, 2.0f) << "pulled toward the centre";
    EXPECT_NEAR(in.y, 5.0f, 0.05f) << "the pull replaces gravity: no sideways fall";
    EXPECT_EQ(weightless.transform().Position(), Vec3(-3, 5, 0));
    EXPECT_LT(outside.transform().Position().y, 4.0f) << "outside the ball world gravity acts";
    EXPECT_NEAR(outside.transform().Position().x, 10.0f, 1e-4f);
}

TEST(SphereContainer, KeepsDynamicBodiesInAndLetsOthersThrough) {
    PhysicsScene ps(PhysicsWorldDef{.gravity = {0, 0, 0}});
    GameObject& root = ps.scene.CreateObject("GameParent");
    root.AddComponent<SphereContainer>(SphereContainerDef{.radius = 3});
    // Thrown at the wall at speed: the wall is not a thin surface a fast body can skip.
    GameObject& thrown = ps.Sphere("thrown", {0, 0, 0}, 0.4f);
    thrown.GetComponent<Rigidbody>()->SetVelocity({40, 0, 0});
    GameObject& trigger = ps.Sphere("trigger", {2.9f, 0, 0}, 0.4f);
    trigger.GetComponent<SphereCollider>()->SetTrigger(true);
    GameObject& escaped = ps.Sphere("escaped", {8, 0, 0}, 0.4f);
    escaped.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    float deepest = 0;
    for (int f = 0; f < 120; ++f) {
        ps.Frames(1);
        deepest = std::max(deepest, glm::length(thrown.transform().Position()));
    }
    // At 40 units/s a step moves two thirds of a unit, so the first contact may come a
    // little late; the centre still never reaches the glass and the body comes back.
    EXPECT_LT(deepest, 3.0f - 0.2f);
    EXPECT_LE(glm::length(thrown.transform().Position()), 3.0f - 0.4f + 0.02f);
    EXPECT_EQ(trigger.transform().Position(), Vec3(2.9f, 0, 0)) << "a trigger is neither held nor pushed";
    EXPECT_NEAR(escaped.transform().Position().x, 10.0f, 0.05f) << "a body wholly outside is left alone";
}

TEST(SphereContainer, ShrinkingTheRadiusWakesAndGathersThePile) {
    SettledBall sb(9.81f, 20);
    Ball& ball = sb.ball;
    ASSERT_EQ(ball.CountAwake(), 0);
    float far = 0;
    for (GameObject* o : ball.objects) far = std::max(far, glm::length(o->transform().LocalPosition()));
    const float radius = far;  // the outermost object now pokes through the wall
    ball.root->GetComponent<SphereContainer>()->SetRadius(radius);
    sb.ps.Frames(1);
    EXPECT_GT(ball.CountAwake(), 0);
    sb.ps.Frames(180);
    for (GameObject* o : ball.objects) EXPECT_LT(glm::length(o->transform().LocalPosition()), radius);
}

TEST(SphereContainer, RemovingTheBallLetsASleepingPileFall) {
    SettledBall sb(9.81f, 20);
    Ball& ball = sb.ball;
    ASSERT_EQ(ball.CountAwake(), 0);
    float before = 0;
    for (GameObject* o : ball.objects) before += o->transform().Position().y;
    ball.root->GetComponent<SphereContainer>()->SetEnabled(false);
    sb.ps.Frames(30);
    float after = 0;
    for (GameObject* o : ball.objects) after += o->transform().Position().y;
    const float fallen = (before - after) / float(ball.objects.size());
    EXPECT_GT(fallen, 1.0f) << "without the glass and its pull, world gravity takes over";
}
