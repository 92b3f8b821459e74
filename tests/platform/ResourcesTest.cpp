/*
 * Checks how templates and meshes are loaded from an asset root and turned into scene objects.
 * Templates are read per folder, in the order an index gives, and kept; a template then makes an
 * object when instantiated, through a builder registered for its kind or through its own function.
 * Damaged input must leave a message in the log and yield a shorter list or null, so most tests
 * look at the returned data and the captured log together. The mesh test works on a scratch copy
 * of the templates, since it has to write mesh files of its own.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ScratchDir.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

// Keeps the order of the list, so comparing the result checks the load order as well as the
// contents.
std::vector<std::string> Names(const std::vector<const Prefab*>& prefabs) {
    std::vector<std::string> names;
    for (const Prefab* p : prefabs) names.push_back(p->Name());
    return names;
}

// An empty marker whose mere presence tells a test which builder ran, and whether it was attached
// in time.
struct Second : Component {};

// Records whether its sibling was already there when Awake ran.
struct First : Component {
    bool sawSecondInAwake = false;
    void Awake() override { sawSecondInAwake = gameObject().GetComponent<Second>() != nullptr; }
};

// Gives each test a fresh scene and cache over the test data folder. log comes first because the
// capture and the scene are both built on it, and resources must follow the scene it refers into.
class ResourcesTest : public ::testing::Test {
protected:
    Log log;
    LogCapture capture{log};
    Scene scene{SceneDef{.log = &log, .assetRoot = std::string(PL_TEST_DIR) + "/data"}};
    Resources& resources = scene.GetResources();
};

}  // namespace

TEST_F(ResourcesTest, LoadAllYieldsTheFolderInIndexOrderOnce) {
    const auto& fruit = resources.LoadAll("Fruit");
    // The names are not in alphabetical order, so this list can come only from the index and not
    // from a sorted directory listing.
    EXPECT_EQ(Names(fruit), (std::vector<std::string>{"pear", "apple", "fig"}));
    for (const Prefab* p : fruit) EXPECT_EQ(p->Folder(), "Fruit");
    EXPECT_EQ(fruit[1]->Kind(), "object");
    EXPECT_EQ(fruit[2]->Kind(), "wing");
    EXPECT_EQ(fruit[1]->Data()["mesh"], "meshes/Fruit/apple.mesh") << "a file with comments still loads";
    EXPECT_FLOAT_EQ(JsonGetOr<float>(fruit[0]->Data(), "mass", 0), 1.5f);
    EXPECT_EQ(capture.Lines().size(), 0u);

    const auto& again = resources.LoadAll("Fruit");
    EXPECT_EQ(&again, &fruit) << "a folder is read once";
    EXPECT_EQ(again, (std::vector<const Prefab*>{fruit[0], fruit[1], fruit[2]}));
    EXPECT_EQ(resources.Find("Fruit", "apple"), fruit[1]);
    // A name the folder does not contain gives null, and callers must check for it before
    // instantiating.
    EXPECT_EQ(resources.Find("Fruit", "plum"), nullptr);
}

TEST_F(ResourcesTest, DamagedEntriesAreLoggedAndLeftOut) {
    // One load has to survive all the damage: the bad entries drop out and the good ones after
    // them still arrive in their order.
    const auto& mixed = resources.LoadAll("Mixed");
    // "renamed.json" calls itself "other name"; instances carry the file's own name.
    EXPECT_EQ(Names(mixed), (std::vector<std::string>{"good1", "other name", "good2"}));
    struct Expected {
        LogLevel level;
        const char* text;
    };
    // Fragments of the expected messages, not whole lines, and their order is not checked. A
    // repeated or misnamed entry is only a warning because the template itself remains usable;
    // entries that cannot be loaded are errors.
    const Expected lines[] = {
        {LogLevel::Error, "Mixed/broken.json"},
        {LogLevel::Error, "cannot open " PL_TEST_DIR "/data/templates/Mixed/absent.json"},
        {LogLevel::Error, "nokind.json has no \"kind\""},
        {LogLevel::Error, "lists '../Fruit/apple', which is not a template name"},
        {LogLevel::Warning, "lists 'good1' twice"},
        {LogLevel::Error, "lists 42, not a template name"},
        {LogLevel::Error, "notobject.json is not a JSON object"},
        {LogLevel::Warning, "renamed.json is named 'other name'"},
    };
    for (const Expected& e : lines) EXPECT_TRUE(capture.Contains(e.level, e.text)) << e.text;
}

TEST_F(ResourcesTest, ADamagedIndexFallsBackToTheFilesInNameOrder) {
    // Without a usable index there is no order to follow, so sorting by name keeps the result the
    // same on every file system. The error must also tell how many files were taken this way.
    EXPECT_EQ(Names(resources.LoadAll("BadIndex")), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "BadIndex/index.json"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "loading the 2 template files of 'BadIndex' in name order"));
}

TEST_F(ResourcesTest, AMissingOrUnsafeFolderYieldsNothing) {
    EXPECT_TRUE(resources.LoadAll("Pack99").empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "template folder 'Pack99' not found"));
    // The last name would resolve to an existing folder if its dots were followed, yet it is
    // refused too: the name itself is judged, not where the path ends up.
    for (const char* name : {"../data", "", "Fruit/../Fruit"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(resources.LoadAll(name).empty());
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'../data' is not a template folder name"));
}

TEST_F(ResourcesTest, InstantiateBuildsByKindBeforeAnyAwake) {
    int built = 0;
    // The builder adds First before Second on purpose. If Awake ran as soon as a component was
    // added, First would not find its sibling; because the object is inactive until the builder
    // returns, both exist by the time Awake runs.
    resources.RegisterBuilder("object", [&](GameObject& go, const Prefab& prefab) {
        EXPECT_FALSE(go.ActiveInHierarchy()) << "builders run on an inactive object";
        EXPECT_EQ(prefab.Name(), go.Name());
        go.AddComponent<First>();
        go.AddComponent<Second>();
        ++built;
    });
    const Prefab* apple = resources.Find("Fruit", "apple");
    ASSERT_NE(apple, nullptr);
    GameObject& a = apple->Instantiate(scene);
    GameObject& b = apple->Instantiate(scene);
    // The template is shared but each call makes an object of its own, and the builder runs once
    // per object.
    EXPECT_NE(&a, &b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a.Name(), "apple");
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_EQ(a.transform().Parent(), nullptr);
    ASSERT_NE(a.GetComponent<First>(), nullptr);
    EXPECT_TRUE(a.GetComponent<First>()->sawSecondInAwake);
}

TEST_F(ResourcesTest, BuildersAreLookedUpWhenInstantiatingNotWhenLoading) {
    const Prefab* fig = resources.Find("Fruit", "fig");
    ASSERT_NE(fig, nullptr);
    // With no builder for its kind the template still gives an active object, just without
    // components, so the caller gets a valid reference and the log explains why it is bare.
    GameObject& bare = fig->Instantiate(scene);
    EXPECT_TRUE(bare.Components().empty());
    EXPECT_TRUE(bare.ActiveSelf());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Template 'fig' of folder 'Fruit': no builder for kind 'wing'"));

    resources.RegisterBuilder("wing", [](GameObject& go, const Prefab&) { go.AddComponent<Second>(); });
    // The same template, loaded before the builder was registered, now finds it, so registration
    // may come after loading as long as it comes before the instantiation.
    EXPECT_NE(fig->Instantiate(scene).GetComponent<Second>(), nullptr);
}

TEST_F(ResourcesTest, CodePrefabsBuildWithTheirOwnFunction) {
    // A prefab made in code has no kind and no data file; its own function does the work of a
    // registered builder. The reference to it is used again after a second prefab is added, so it
    // has to survive that addition.
    const Prefab& star =
        resources.AddPrefab({.name = "Star", .build = [](GameObject& go, const Prefab&) { go.AddComponent<First>(); }});
    const Prefab& hidden =
        resources.AddPrefab({.name = "Hidden", .build = [](GameObject&, const Prefab&) {}, .startActive = false});
    GameObject& s = star.Instantiate(scene);
    EXPECT_EQ(s.Name(), "Star");
    EXPECT_NE(s.GetComponent<First>(), nullptr);
    EXPECT_TRUE(s.ActiveSelf());
    EXPECT_TRUE(star.Kind().empty());
    // startActive decides the state after building, so this object stays inactive until someone
    // switches it on.
    EXPECT_FALSE(hidden.Instantiate(scene).ActiveSelf());
}

TEST(ResourcesMesh, MeshesAreReadOnceAndBadOnesAnswerNull) {
    // The test templates with meshes made here: the asset build would generate them.
    ScratchDir root;
    std::filesystem::copy(std::string(PL_TEST_DIR) + "/data/templates", root.File("templates"),
                          std::filesystem::copy_options::recursive);
    // The smallest useful mesh, one triangle, which makes the loaded vertex and index counts easy
    // to check.
    Mesh tri;
    tri.vertices.resize(3);
    tri.vertices[1].position = {1, 0, 0};
    tri.vertices[2].position = {0, 1, 0};
    tri.indices = {0, 1, 2};
    std::filesystem::create_directories(root.File("meshes/Fruit"));
    ASSERT_TRUE(tri.Save(root.File("meshes/Fruit/apple.mesh")));
    const std::string saved = ScratchDir::Read(root.File("meshes/Fruit/apple.mesh"));
    // The start of a valid file cut after 40 bytes: enough to be recognised as a mesh, but too
    // short for its contents, unlike the plain text written to the next file.
    ScratchDir::Write(root.File("meshes/Fruit/pear.mesh"), saved.substr(0, 40));
    ScratchDir::Write(root.File("meshes/Fruit/plum.mesh"), "not a mesh");

    Log log;
    LogCapture capture(log);
    Scene scene(SceneDef{.log = &log, .assetRoot = root.Path()});
    Resources& resources = scene.GetResources();

    const Prefab* appleTemplate = resources.Find("Fruit", "apple");
    ASSERT_NE(appleTemplate, nullptr);
    // The path comes from the template's own data, as it does in use, and is relative to the asset
    // root.
    const Mesh* apple = resources.GetMesh(JsonGetOr<std::string>(appleTemplate->Data(), "mesh", ""));
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->vertices.size(), 3u);
    EXPECT_EQ(apple->indices, (std::vector<uint32_t>{0, 1, 2}));
    // The same pointer means the mesh was kept from the first request rather than read again.
    EXPECT_EQ(resources.GetMesh("meshes/Fruit/apple.mesh"), apple);

    struct Case {
        const char* path;
        const char* logged;
    };
    // Two damaged files, one that was never written, and two paths that leave the asset root, one
    // through its parent and one by being absolute.
    const Case bad[] = {
        {"meshes/Fruit/pear.mesh", "is truncated"},
        {"meshes/Fruit/plum.mesh", "is not a mesh file"},
        {"meshes/Fruit/fig.mesh", "cannot open"},
        {"../outside.mesh", "is not a path under the asset root"},
        {"/etc/passwd", "is not a path under the asset root"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.path);
        capture.Clear();
        EXPECT_EQ(resources.GetMesh(c.path), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        // Clearing between the two calls separates their messages: the first must log the reason,
        // the second must answer null from memory without another line.
        capture.Clear();
        EXPECT_EQ(resources.GetMesh(c.path), nullptr);
        EXPECT_TRUE(capture.Lines().empty()) << "a failure is logged once";
    }
}
