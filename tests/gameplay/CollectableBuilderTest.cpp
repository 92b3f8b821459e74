/*
 * Runs generated collectable templates through a level fixture's resources and checks the objects
 * that come out. The first test instantiates one template from each of five folders, the second
 * calls the registered "object" builder directly on deliberately bad data, and the third plays a
 * level. The first two also read the captured log, which separates a build from good data from one
 * that fell back to defaults.
 */
#include "gameplay/CollectableBuilder.h"

#include <gtest/gtest.h>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"

using namespace pl;
using namespace pl::test;

TEST(CollectableBuilder, BuildsTheGeneratedTemplatesWithRendererBodyAndSmallHull) {
    LevelFixture f(LevelFixtureDef{.realContent = true});
    Resources& resources = f.scene->GetResources();
    for (const char* folder : {"Pack00", "Pack", "Butterflies", "Eggs", "Pack01"}) {
        const auto& templates = resources.LoadAll(folder);
        // A fatal assertion, because front() on an empty list is undefined; the folder name in the
        // message tells which pass of the loop failed.
        ASSERT_FALSE(templates.empty()) << folder;
        GameObject& go = templates.front()->Instantiate(*f.scene);
        const MeshRenderer* renderer = go.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << folder;
        EXPECT_EQ(renderer->meshPath, templates.front()->Data()["mesh"].get<std::string>());
        ASSERT_NE(resources.GetMesh(renderer->meshPath), nullptr) << folder;
        const Rigidbody* body = go.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << folder;
        EXPECT_GT(body->Mass(), 0);
        const MeshCollider* collider = go.GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr) << folder;
        EXPECT_FALSE(collider->HullPoints().empty());
        EXPECT_LE(int(collider->HullPoints().size()), ConvexHullPoints::kDefaultMaxPoints);
        EXPECT_EQ(go.GetComponent<DragableObject>(), nullptr) << "the spawner attaches it";
    }
    EXPECT_FALSE(f.capture.Contains(LogLevel::Warning, "CollectableBuilder"));
}

TEST(CollectableBuilder, BadTemplateDataIsLoggedAndReplacedByDefaults) {
    LevelFixture f(LevelFixtureDef{.realContent = true});
    // The prefab's own build step is empty, so the components checked below come from the builder
    // called by hand. Each entry leads to one fallback: mass -2 becomes 1, scale 0 becomes 1, and
    // a hull of a single point, with no mesh named, leaves the collider without points.
    const Prefab& broken = f.scene->GetResources().AddPrefab(
        {.name = "broken", .folder = "Test", .data = {{"kind", "object"}, {"mass", -2}, {"scale", 0}, {"hull", {{0, 0, 0}}}},
         .build = [](GameObject&, const Prefab&) {}});
    GameObject& go = f.scene->CreateObject("broken");
    (*f.scene->GetResources().FindBuilder("object"))(go, broken);
    EXPECT_FLOAT_EQ(go.GetComponent<Rigidbody>()->Mass(), 1);
    EXPECT_FLOAT_EQ(go.transform().LocalScale().x, 1);
    EXPECT_TRUE(go.GetComponent<MeshCollider>()->HullPoints().empty());
    EXPECT_TRUE(f.capture.Contains(LogLevel::Warning, "bad \"mass\""));
    EXPECT_TRUE(f.capture.Contains(LogLevel::Warning, "bad \"scale\""));
    EXPECT_TRUE(f.capture.Contains(LogLevel::Warning, "no usable hull or mesh"));
}

TEST(CollectableBuilder, TheGeneratedContentPlaysALevel) {
    LevelFixture f(LevelFixtureDef{.realContent = true});
    f.StartLevel(5);  // a butterfly level
    EXPECT_EQ(f.gm->dragableObjects.size(), 63u);
    // Three seconds let the physics act before the positions are judged. Counting the strays,
    // instead of asserting on each, makes a failure show how many got out.
    f.Seconds(3);
    int outside = 0;
    for (const Ref<DragableObject>& r : f.gm->dragableObjects) outside += r->IsOut() ? 1 : 0;
    EXPECT_EQ(outside, 0) << "the generated objects settle inside the ball";
}
