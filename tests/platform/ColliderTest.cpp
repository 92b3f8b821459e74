#include "platform/Collider.h"

#include <gtest/gtest.h>

#include "platform/Mesh.h"
#include "platform/PhysicsFixture.h"
#include "platform/TriggerListener.h"

using namespace pl;
using namespace pl::test;

namespace {

struct TriggerLog : Component, TriggerListener {
    std::vector<std::string> events;
    void OnTriggerEnter(GameObject& other) override { events.push_back("enter " + other.Name()); }
    void OnTriggerExit(GameObject& other) override { events.push_back("exit " + other.Name()); }
};

using Events = std::vector<std::string>;

// A unit cube as a mesh: 24 vertices (four per face, for the normals), 12 triangles.
Mesh CubeMesh(float half) {
    Mesh m;
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        const Vec3 u = std::fabs(f.x) > 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        const Vec3 v = glm::cross(f, u);
        const uint32_t base = uint32_t(m.vertices.size());
        for (int k = 0; k < 4; ++k) {
            const float su = (k & 1) ? 1.0f : -1.0f, sv = (k & 2) ? 1.0f : -1.0f;
            MeshVertex vert{};
            vert.position = (f + u * su + v * sv) * half;
            vert.normal = f;
            m.vertices.push_back(vert);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    return m;
}

}  // namespace

// The tray relies on this: a trigger overlaps without pushing, and both sides hear of the
// overlap once when it starts and once when it ends.
TEST(Collider, TriggerIsPassedThroughAndReportsEnterAndExitToBothSides) {
    PhysicsScene ps;
    GameObject& zone = ps.Box("zone", {0, 0, 0}, {2, 1, 2}, false);
    zone.GetComponent<Collider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    GameObject& ball = ps.Sphere("ball", {0, 2, 0}, 0.25f);
    auto& ballLog = ball.AddComponent<TriggerLog>();
    ps.Frames(90);
    EXPECT_LT(ball.transform().Position().y, -2.0f) << "fell straight through";
    EXPECT_NEAR(ball.transform().Position().x, 0.0f, 1e-4f);
    EXPECT_EQ(zoneLog.events, (Events{"enter ball", "exit ball"}));
    EXPECT_EQ(ballLog.events, (Events{"enter zone", "exit zone"}));
}

TEST(Collider, OverlapEndsWhenAColliderIsDisabledAndNotWhenItSleeps) {
    PhysicsScene ps;
    ps.Box("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    GameObject& zone = ps.Box("zone", {0, 0.5f, 0}, {2, 1, 2}, false);
    zone.GetComponent<Collider>()->SetTrigger(true);
    auto& log = zone.AddComponent<TriggerLog>();
    GameObject& ball = ps.Sphere("ball", {0, 0.5f, 0});
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    for (int i = 0; i < 300 && !rb.IsSleeping(); ++i) ps.Frames(1);
    ASSERT_TRUE(rb.IsSleeping());
    ps.Frames(30);
    EXPECT_EQ(log.events, (Events{"enter ball"})) << "a sleeping body still overlaps";
    ball.GetComponent<Collider>()->SetEnabled(false);
    ps.Frames(1);
    EXPECT_EQ(log.events, (Events{"enter ball", "exit ball"}));
    ball.GetComponent<Collider>()->SetEnabled(true);
    ps.Frames(1);
    EXPECT_EQ(log.events, (Events{"enter ball", "exit ball", "enter ball"}));
}

// A listener that destroys what it touched (a merge, a pickup) must not upset the world.
TEST(Collider, ListenersMayDestroyWhatTheyTouch) {
    struct Eater : Component, TriggerListener {
        int eaten = 0;
        void OnTriggerEnter(GameObject& other) override {
            ++eaten;
            scene().Destroy(other);
        }
    };
    PhysicsScene ps;
    GameObject& mouth = ps.Box("mouth", {0, 0, 0}, {3, 0.5f, 3}, false);
    mouth.GetComponent<Collider>()->SetTrigger(true);
    auto& eater = mouth.AddComponent<Eater>();
    auto& log = mouth.AddComponent<TriggerLog>();
    for (int i = 0; i < 5; ++i) ps.Sphere("crumb" + std::to_string(i), {float(i) * 0.5f - 1, 1 + float(i) * 0.3f, 0}, 0.2f);
    ps.Frames(90);
    EXPECT_EQ(eater.eaten, 5);
    EXPECT_EQ(ps.World().Stats().bodies, 1);
    for (const std::string& e : log.events) EXPECT_EQ(e.rfind("enter", 0), 0u) << "no exit is reported for a destroyed object: " << e;
}

TEST(Collider, MeshColliderReducesAMeshToItsCorners) {
    PhysicsScene ps;
    GameObject& go = ps.scene.CreateObject("cube");
    go.AddComponent<Rigidbody>();
    auto& mc = go.AddComponent<MeshCollider>();
    mc.SetMesh(CubeMesh(0.5f));
    EXPECT_EQ(mc.HullPoints().size(), 8u);
    ps.Box("floor", {0, -1.5f, 0}, {10, 1, 10}, false);
    ps.Frames(120);
    EXPECT_NEAR(go.transform().Position().y, -0.5f, 0.03f) << "rests on its face, a unit above the floor top";
}

namespace {
struct BadHullCase {
    const char* name;
    std::vector<Vec3> points;
};
class BadHull : public ::testing::TestWithParam<BadHullCase> {};
}  // namespace

// Hull points come from template files: a broken list is logged and the object still
// collides, as a sphere around what points there are.
TEST_P(BadHull, IsLoggedAndCollidesAsASphere) {
    PhysicsScene ps;
    LogCapture capture(ps.log);
    ps.Box("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    GameObject& go = ps.scene.CreateObject("broken");
    go.transform().SetPosition({0, 2, 0});
    go.AddComponent<Rigidbody>();
    go.AddComponent<MeshCollider>().SetHullPoints(GetParam().points);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "broken"));
    ps.Frames(120);
    EXPECT_GT(go.transform().Position().y, 0.2f) << "it did not fall through the floor";
    EXPECT_LT(go.transform().Position().y, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Collider, BadHull,
    ::testing::Values(BadHullCase{"Empty", {}}, BadHullCase{"ThreePoints", {{0.4f, 0, 0}, {0, 0.4f, 0}, {0, 0, 0.4f}}},
                      BadHullCase{"Flat", {{-0.4f, 0, -0.4f}, {0.4f, 0, -0.4f}, {0.4f, 0, 0.4f}, {-0.4f, 0, 0.4f}, {0, 0, 0}}},
                      BadHullCase{"NotANumber",
                                  {{std::nanf(""), 0, 0}, {0.4f, 0, 0}, {0, 0.4f, 0}, {0, 0, 0.4f}, {INFINITY, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A non-convex mesh collides with its triangles when static (a bowl holds a ball inside
// it, which its hull could not); on a dynamic body it falls back to the hull.
TEST(Collider, NonConvexMeshIsTrianglesWhenStaticAndItsHullWhenDynamic) {
    PhysicsScene ps;
    // An open box (no lid): five faces of a cube, as a tray.
    Mesh tray = CubeMesh(1.0f);
    tray.indices.erase(tray.indices.begin() + 12, tray.indices.begin() + 18);  // drop the +Y face
    GameObject& bowl = ps.scene.CreateObject("tray");
    bowl.AddComponent<MeshCollider>(MeshColliderDef{.convex = false}).SetMesh(tray);
    GameObject& ball = ps.Sphere("ball", {0, 0.5f, 0}, 0.3f);
    ps.Frames(120);
    EXPECT_NEAR(ball.transform().Position().y, -0.7f, 0.05f) << "the ball lies on the tray's inner floor";

    GameObject& crate = ps.scene.CreateObject("crate");
    crate.transform().SetPosition({5, 3, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<MeshCollider>(MeshColliderDef{.convex = false}).SetMesh(tray);
    ps.Box("floor", {5, -0.5f, 0}, {4, 1, 4}, false);
    ps.Frames(120);
    EXPECT_NEAR(crate.transform().Position().y, 1.0f, 0.05f) << "the crate rests on its hull";
}
