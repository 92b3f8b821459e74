/*
 * Builds game objects from JSON templates and checks the components, colliders and log lines that
 * come out. The fixture writes a small asset folder to a scratch directory, registers
 * TemplateBuilders with the scene's resources, and Make then finds a template by name and
 * instantiates it. Some templates are damaged on purpose: they must still build, with defaults in
 * place of the bad fields and a warning that names the template. The ShippedTemplates tests at the
 * end run the same builder over the real assets, where a logged line counts as a failure.
 */
#include "gameplay/TemplateBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "gameplay/Butterfly.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/WingFlap.h"
#include "platform/BezierPath.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/ScratchDir.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

// A cube of the given half size as a mesh file, for templates without a "hull".
void WriteCubeMesh(const std::string& path, float h) {
    Mesh mesh;
    // The three low bits of i pick the sign of x, y and z, so corner 5 is (h, -h, h) and corners 0
    // to 3 lie on the z = -h side.
    for (int i = 0; i < 8; ++i) {
        MeshVertex v{};
        v.position = Vec3{i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h};
        mesh.vertices.push_back(v);
    }
    // Twelve triangles, two for each face in a row; the first six indices are the z = -h face.
    mesh.indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    // A failed assert leaves only this helper, not the SetUp that called it.
    ASSERT_TRUE(mesh.Save(path));
}

class TemplateBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The index lists the folder's templates by name; each has a file of its own written
        // below.
        ScratchDir::Write(dir.File("templates/Box/index.json"),
                          R"({"folder":"Box","templates":["apple","plain","broken","butterfly_orange","oldfly","wing_red","up","bent","wrong"]})");
        ScratchDir::Write(dir.File("templates/Box/apple.json"), R"({
            "name":"apple","kind":"object","mesh":"meshes/apple.mesh","texture":"textures/apple.png",
            "color":[1,0.5,0.25,0.75],"mass":2.5,"drag":0.7,"scale":0.8,
            "hull":[[-0.4,-0.4,-0.4],[0.4,-0.4,-0.4],[-0.4,0.4,-0.4],[0.4,0.4,-0.4],
                    [-0.4,-0.4,0.4],[0.4,-0.4,0.4],[-0.4,0.4,0.4],[0.4,0.4,0.4]]})");
        // Only what an object must have: its fields fall back to their defaults, its
        // collider to the mesh's own hull.
        ScratchDir::Write(dir.File("templates/Box/plain.json"), R"({"name":"plain","kind":"object","mesh":"meshes/cube.mesh"})");
        // One fault per field: a colour that isn't a list, a negative mass, a zero scale and a
        // hull with a single usable point out of three. The missing drag is no fault and must not
        // be logged.
        ScratchDir::Write(dir.File("templates/Box/broken.json"), R"({
            "name":"broken","kind":"object","mesh":"meshes/cube.mesh","color":"red","mass":-3,"scale":0,
            "hull":[[0,0],"x",[0,0,1]]})");
        // The left axis has length 2 on purpose, to show that it gets normalised, and the antenna
        // has no mesh, to show that a bad part is dropped without losing the rest.
        ScratchDir::Write(dir.File("templates/Box/butterfly_orange.json"), R"({
            "name":"butterfly_orange","kind":"butterfly","flapSeconds":0.4,"scale":0.5,"pointCount":9,
            "parts":[
              {"role":"body","mesh":"meshes/body.mesh"},
              {"role":"wingLeft","mesh":"meshes/left.mesh","texture":"textures/w.png","hinge":[0.1,0,0],"axis":[0,0,-2],"flapDegrees":80},
              {"role":"wingRight","mesh":"meshes/right.mesh","hinge":[-0.1,0,0],"axis":[0,0,1],"flapDegrees":80},
              {"role":"antenna"}]})");
        // An older shape of the data: one mesh for the whole butterfly, no parts, and a point
        // count of 1, too small for a path.
        ScratchDir::Write(dir.File("templates/Box/oldfly.json"),
                          R"({"name":"oldfly","kind":"butterfly","mesh":"meshes/whole.mesh","pointCount":1})");
        ScratchDir::Write(dir.File("templates/Box/up.json"), R"({"name":"up","kind":"path",
            "anchors":[{"position":[0,0,0],"out":[0,1,0]},{"position":[0,4,0],"in":[0,-1,0]}]})");
        // The position has two numbers instead of three, which makes the whole path unusable.
        ScratchDir::Write(dir.File("templates/Box/bent.json"), R"({"name":"bent","kind":"path","anchors":[{"position":[0,0]}]})");
        ScratchDir::Write(dir.File("templates/Box/wrong.json"), R"({"name":"wrong","kind":"path"})");
        ScratchDir::Write(dir.File("templates/Box/wing_red.json"),
                          R"({"name":"wing_red","kind":"wing","mesh":"meshes/wing.mesh","scale":1.5})");
        std::filesystem::create_directories(dir.File("meshes"));
        // The only mesh file written. Its half size of 0.3 differs from the 0.4 of the apple's
        // hull, so the size of a collider tells which source it came from.
        WriteCubeMesh(dir.File("meshes/cube.mesh"), 0.3f);
        TemplateBuilders::Register(scene.GetResources());
    }

    // Every call makes a new object from the same prefab, so two calls with one name can be
    // compared.
    GameObject& Make(const char* name) {
        const Prefab* p = scene.GetResources().Find("Box", name);
        EXPECT_NE(p, nullptr) << name;
        return p->Instantiate(scene);
    }

    ScratchDir dir;
    Log log;
    LogCapture capture{log};
    // Comes last because it takes a pointer to the log and the path of the scratch directory; it
    // is also the first to be torn down.
    Scene scene{SceneDef{.log = &log, .assetRoot = dir.Path()}};
};

// For a cube centred on the origin this is its half size. No points give 0.
float MaxAbsCoordinate(const std::vector<Vec3>& points) {
    float m = 0;
    for (const Vec3& p : points) m = std::max({m, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    return m;
}

}  // namespace

TEST_F(TemplateBuildersTest, ObjectCarriesItsLookBodyColliderAndScale) {
    GameObject& apple = Make("apple");
    auto* look = apple.GetComponent<MeshRenderer>();
    auto* body = apple.GetComponent<Rigidbody>();
    auto* collider = apple.GetComponent<MeshCollider>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(look->meshPath, "meshes/apple.mesh");
    EXPECT_EQ(look->texturePath, "textures/apple.png");
    EXPECT_EQ(look->tint, (Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(look->material, MeshMaterial::Opaque);
    EXPECT_FALSE(look->outlineEnabled);
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.7f);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_EQ(body->Constraints(), BodyConstraints::None);
    EXPECT_TRUE(collider->Convex());
    EXPECT_FALSE(collider->IsTrigger());
    EXPECT_EQ(collider->HullPoints().size(), 8u);
    EXPECT_FLOAT_EQ(MaxAbsCoordinate(collider->HullPoints()), 0.4f) << "the template's hull, not the mesh's";
    EXPECT_EQ(apple.transform().LocalScale(), Vec3(0.8f));
    EXPECT_EQ(apple.Layer(), 0) << "the game moves objects to the Dragable layer when it prepares them";
    EXPECT_TRUE(apple.ActiveSelf());
    // The message is evaluated only when the check fails, so front() isn't reached on an empty
    // list. The apple's mesh file doesn't exist, so an empty log also shows that a template with
    // its own hull is built without reading the mesh.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;

    // A second instance gets the same collider without reading the data again.
    GameObject& again = Make("apple");
    EXPECT_EQ(again.GetComponent<MeshCollider>()->HullPoints(), collider->HullPoints());
}

TEST_F(TemplateBuildersTest, MissingFieldsTakeDefaultsAndBadOnesAreLoggedAndReplaced) {
    GameObject& plain = Make("plain");
    EXPECT_FLOAT_EQ(plain.GetComponent<Rigidbody>()->Mass(), TemplateBuilders::kDefaultMass);
    EXPECT_FLOAT_EQ(plain.GetComponent<Rigidbody>()->Drag(), TemplateBuilders::kDefaultDrag);
    EXPECT_EQ(plain.GetComponent<MeshRenderer>()->tint, Color::White());
    EXPECT_EQ(plain.transform().LocalScale(), Vec3(TemplateBuilders::kDefaultScale));
    EXPECT_FLOAT_EQ(MaxAbsCoordinate(plain.GetComponent<MeshCollider>()->HullPoints()), 0.3f)
        << "without a hull the collider takes the mesh's";
    // Leaving a field out is normal and stays silent; only a field that is present but bad gets a
    // warning.
    EXPECT_TRUE(capture.Lines().empty());

    GameObject& broken = Make("broken");
    EXPECT_FLOAT_EQ(broken.GetComponent<Rigidbody>()->Mass(), TemplateBuilders::kDefaultMass);
    EXPECT_EQ(broken.GetComponent<MeshRenderer>()->tint, Color::White());
    EXPECT_EQ(broken.transform().LocalScale(), Vec3(TemplateBuilders::kDefaultScale));
    EXPECT_FLOAT_EQ(MaxAbsCoordinate(broken.GetComponent<MeshCollider>()->HullPoints()), 0.3f)
        << "a hull with fewer than four good points falls back to the mesh";
    // Each bad field has its own warning, so one fault doesn't hide the others.
    for (const char* what : {"\"mass\" must be a positive number", "\"scale\" must be a positive number",
                             "\"color\" must be", "\"hull\" holds points that are not"}) {
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, what)) << what;
    }
    EXPECT_TRUE(capture.Contains("Box/broken")) << "the line names the template";
}

TEST_F(TemplateBuildersTest, ButterflyHasABodyAndTwoWingsHingedWhereTheDataSays) {
    GameObject& fly = Make("butterfly_orange");
    EXPECT_EQ(fly.GetComponent<MeshRenderer>(), nullptr) << "drawn by its parts";
    EXPECT_EQ(fly.GetComponent<Rigidbody>(), nullptr) << "a flying butterfly is decoration, not a body";
    EXPECT_EQ(fly.transform().LocalScale(), Vec3(0.5f));
    GameObject* body = fly.FindChild("body");
    GameObject* left = fly.FindChild("wingLeft");
    GameObject* leftMesh = fly.FindChild("wingLeftMesh");
    GameObject* right = fly.FindChild("wingRight");
    ASSERT_TRUE(body && left && leftMesh && right);
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->meshPath, "meshes/body.mesh");
    EXPECT_EQ(left->transform().LocalPosition(), (Vec3{0.1f, 0, 0}));
    // A wing is two objects: a node at the hinge and the mesh below it, moved back by the same
    // offset. At rest 0.1 - 0.1 puts the mesh at its modelled place, and turning the node swings
    // it about the hinge instead of about the butterfly's centre.
    EXPECT_EQ(leftMesh->transform().Parent(), &left->transform());
    EXPECT_EQ(leftMesh->transform().LocalPosition(), (Vec3{-0.1f, 0, 0})) << "the mesh stays where it was modelled";
    EXPECT_EQ(leftMesh->GetComponent<MeshRenderer>()->texturePath, "textures/w.png");
    EXPECT_EQ(fly.FindChild("antenna"), nullptr) << "a part without a mesh is left out";
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "part 'antenna' has no \"mesh\""));

    auto* flap = fly.GetComponent<WingFlap>();
    ASSERT_NE(flap, nullptr);
    EXPECT_FLOAT_EQ(flap->Seconds(), 0.4f);
    // Asserted because the next lines read the first wing, which is the left one as in the data.
    ASSERT_EQ(flap->Wings().size(), 2u);
    EXPECT_EQ(flap->Wings()[0].axis, (Vec3{0, 0, -1})) << "axes are made unit length";
    EXPECT_FLOAT_EQ(flap->Wings()[0].degrees, 80);
}

TEST_F(TemplateBuildersTest, WingsFlapOnGameTimeAboutTheirHinges) {
    GameObject& fly = Make("butterfly_orange");
    Transform& left = fly.FindChild("wingLeft")->transform();
    Transform& right = fly.FindChild("wingRight")->transform();
    // This angle carries no direction, so the axis is checked separately below.
    const auto angle = [](const Transform& t) { return glm::degrees(glm::angle(t.LocalRotation())); };
    EXPECT_NEAR(angle(left), 0, 1e-3f) << "a beat starts with flat wings";

    // Half a beat (0.2 s of 0.4 s) opens them fully; a whole beat closes them again.
    scene.AdvanceSeconds(0.2f, 0.05f);
    EXPECT_NEAR(angle(left), 80, 0.5f);
    EXPECT_NEAR(angle(right), 80, 0.5f);
    const Vec3 axis = glm::axis(left.LocalRotation());
    EXPECT_NEAR(glm::dot(axis, Vec3{0, 0, -1}), 1, 1e-3f) << "about the left wing's own axis";
    // Now at 0.3 s of 0.4 s, halfway back from open to flat, so half of the 80 degrees is left.
    scene.AdvanceSeconds(0.1f, 0.05f);
    EXPECT_NEAR(angle(left), 40, 0.5f);
    scene.AdvanceSeconds(0.1f, 0.05f);
    EXPECT_NEAR(angle(left), 0, 0.5f);

    // Paused game: the wings hold still.
    scene.AdvanceSeconds(0.1f, 0.05f);
    // Taken a quarter of the way into the second beat, when the wings are partly open; at flat
    // wings a pause could not be told from a reset.
    const float held = angle(left);
    scene.Time().SetTimeScale(0);
    // If paused time counted, these 0.15 s would carry the wings past their fully open point.
    scene.AdvanceSeconds(0.15f, 0.05f);
    EXPECT_FLOAT_EQ(angle(left), held);

    // Back from the pool, a butterfly starts its beat from flat wings.
    fly.SetActive(false);
    // The time scale is still 0, so the flat wings come from switching the object on and not from
    // time passing.
    fly.SetActive(true);
    EXPECT_NEAR(angle(left), 0, 1e-3f);
}

TEST_F(TemplateBuildersTest, ButterflyWithoutPartsAndWingTemplatesAreDrawnWhole) {
    GameObject& old = Make("oldfly");
    ASSERT_NE(old.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(old.GetComponent<MeshRenderer>()->meshPath, "meshes/whole.mesh");
    // The flap component is there even with no wings to move, so code that asks a butterfly for it
    // still finds one.
    EXPECT_TRUE(old.GetComponent<WingFlap>()->Wings().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no \"parts\""));

    GameObject& wing = Make("wing_red");
    EXPECT_EQ(wing.GetComponent<MeshRenderer>()->meshPath, "meshes/wing.mesh");
    // Like the flying butterfly, a wing is only drawn and has no physics body.
    EXPECT_EQ(wing.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(wing.transform().LocalScale(), Vec3(1.5f));
}

// Every template the build ships: objects collide as real hulls (not the sphere fallback),
// butterflies flap both wings.
TEST(ShippedTemplates, EveryKindBuildsFromTheGeneratedAssets) {
    Log log;
    // Set up before the scene, so that lines logged while templates are registered and loaded are
    // caught as well.
    LogCapture capture(log);
    Scene scene(SceneDef{.log = &log, .assetRoot = PL_ASSET_DIR});
    TemplateBuilders::Register(scene.GetResources());
    int objects = 0, butterflies = 0;
    for (const char* folder : {"Pack00", "Pack01", "Pack20", "Pack", "Butterflies", "Eggs", "PackButterflies",
                               "PackButterflyWings"}) {
        const auto& prefabs = scene.GetResources().LoadAll(folder);
        // An empty folder would let the loop below pass without checking anything.
        ASSERT_FALSE(prefabs.empty()) << folder;
        for (const Prefab* p : prefabs) {
            SCOPED_TRACE(std::string(folder) + "/" + p->Name());
            GameObject& go = p->Instantiate(scene);
            if (p->Kind() == "object") {
                ++objects;
                const auto& hull = go.GetComponent<MeshCollider>()->HullPoints();
                // A flat or degenerate point set can't form a solid hull, so this has to hold
                // along with the point limit.
                EXPECT_TRUE(ConvexHullPoints::SpansVolume(hull));
                EXPECT_LE(hull.size(), size_t(ConvexHullPoints::kDefaultMaxPoints));
                EXPECT_GT(MaxAbsCoordinate(hull), 0.2f);
                EXPECT_LT(MaxAbsCoordinate(hull), 0.8f) << "objects are modelled about one unit across";
            } else if (p->Kind() == "butterfly") {
                ++butterflies;
                EXPECT_EQ(go.GetComponent<WingFlap>()->Wings().size(), 2u);
            } else {
                // The folders hold three kinds only; a new kind would fail here until it gets a
                // branch of its own.
                EXPECT_EQ(p->Kind(), "wing");
            }
        }
    }
    // Guards against the loop passing on too few templates. The butterflies are counted exactly,
    // over all the folders together.
    EXPECT_GT(objects, 80);
    EXPECT_EQ(butterflies, 3);
    // Even a warning that was repaired with a default fails the test, and its text becomes the
    // failure message.
    for (const LogLine& line : capture.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(TemplateBuildersTest, FlyingButterflyFliesWithItsOwnWingsAndPointCount) {
    GameObject& fly = Make("butterfly_orange");
    auto* flight = fly.GetComponent<Butterfly>();
    ASSERT_NE(flight, nullptr);
    // The flight drives the flap component on its own object, not one shared between butterflies.
    EXPECT_EQ(flight->AnimWings.Get(), fly.GetComponent<WingFlap>());
    EXPECT_EQ(flight->pointCount, 9);
    // Too few points to make a path of: the default, with a line saying why.
    GameObject& old = Make("oldfly");
    ASSERT_NE(old.GetComponent<Butterfly>(), nullptr);
    EXPECT_EQ(old.GetComponent<Butterfly>()->pointCount, Butterfly::kDefaultPointCount);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Box/oldfly': \"pointCount\" must be a whole number of 2 or more"));
}

TEST_F(TemplateBuildersTest, PathTemplatesBecomeCurvesAndDamagedOnesEmptyOnes) {
    GameObject& up = Make("up");
    const BezierPath* curve = up.GetComponent<BezierPath>();
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->Anchors().size(), 2u);
    // 1 is the end of the curve, so this must be the last anchor exactly.
    EXPECT_EQ(curve->GetLocalPointAt(1), (Vec3{0, 4, 0}));
    EXPECT_EQ(curve->Anchors()[0].handleOut, (Vec3{0, 1, 0}));
    // A damaged path still yields a BezierPath, only without anchors, so callers have to check for
    // an empty curve rather than a missing component.
    for (const char* name : {"bent", "wrong"}) {
        const BezierPath* empty = Make(name).GetComponent<BezierPath>();
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_TRUE(empty->Anchors().empty()) << name;
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Box/bent': anchor 0: \"position\" must be [x, y, z]; the path is empty"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Box/wrong': no \"anchors\""));
}

// The level code's fixture builds the shipped templates through the same builder as the
// game, so a level of them plays: every object ends up inside the ball.
TEST(ShippedTemplates, TheGeneratedContentPlaysALevel) {
    pl::test::LevelFixture f(pl::test::LevelFixtureDef{.realContent = true});
    f.StartLevel(5);  // a butterfly level
    // Three times the 21 kinds that LevelRulesTest expects for level 5.
    EXPECT_EQ(f.gm->DragableObjects().size(), 63u);
    // Gives the physics time to bring the objects to rest before their places are judged.
    f.Seconds(3);
    int outside = 0;
    // Counted instead of checked one by one, so a failure reports how many objects are outside.
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) outside += r->IsOut() ? 1 : 0;
    EXPECT_EQ(outside, 0) << "the generated objects settle inside the ball";
}
