/*
 * Checks how the sprite index and the mesh cache cope with good, broken and missing data, reading
 * the outcome both from their results and from the log. A LogCapture attached to each test's Log
 * collects the lines that are then searched. The index is parsed from JSON text in place, while
 * the mesh cache reads real files from a temporary folder that its test creates and removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/MeshCache.h"
#include "platform/SpriteIndex.h"

using namespace pl;

TEST(SpriteIndex, KeepsGoodEntriesAndLogsTheRest) {
    Log log;
    LogCapture capture(log);
    SpriteIndex index;
    // Parsing succeeds although some entries are bad; a faulty entry costs only itself or its
    // border, not the whole index.
    ASSERT_TRUE(index.Parse(R"({
        "panel": {"file": "panel.png", "border": [48, 40, 48, 40]},
        "icon_coin": {"file": "icon_coin.png", "border": [0, 0, 0, 0]},
        "plain": {"file": "plain.png"},
        "nofile": {"border": [1, 1, 1, 1]},
        "badborder": {"file": "b.png", "border": [1, 2, 3]},
        "negative": {"file": "n.png", "border": [1, -2, 3, 4]},
        "notobject": 5
    })", "/assets/sprites", log));
    const SpriteInfo* panel = index.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->path, "/assets/sprites/panel.png");
    EXPECT_EQ(panel->border, (std::array<float, 4>{48, 40, 48, 40}));
    EXPECT_TRUE(panel->HasBorder());
    ASSERT_NE(index.Find("icon_coin"), nullptr);
    EXPECT_FALSE(index.Find("icon_coin")->HasBorder());
    ASSERT_NE(index.Find("plain"), nullptr);
    // A bad border still draws the picture, unsliced.
    ASSERT_NE(index.Find("badborder"), nullptr);
    EXPECT_FALSE(index.Find("badborder")->HasBorder());
    ASSERT_NE(index.Find("negative"), nullptr);
    EXPECT_FALSE(index.Find("negative")->HasBorder());
    EXPECT_EQ(index.Find("nofile"), nullptr);
    EXPECT_EQ(index.Find("notobject"), nullptr);
    // Of the seven entries, only the one without a file and the one that isn't an object are
    // dropped; the two with bad borders stay.
    EXPECT_EQ(index.Size(), 5u);
    for (const char* name : {"nofile", "badborder", "negative", "notobject"}) {
        EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("\"") + name + "\"")) << name;
    }
}

TEST(SpriteIndex, MissingOrMalformedIndexLeavesItEmpty) {
    Log log;
    LogCapture capture(log);
    SpriteIndex index;
    EXPECT_FALSE(index.Parse("[1, 2", "/x", log));
    // This one is valid JSON, but an array at the top level is refused just like the cut-off text
    // above.
    EXPECT_FALSE(index.Parse("[1, 2]", "/x", log));
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_FALSE(index.Load("/nonexistent-asset-root", log));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no index"));
}

TEST(MeshCache, SharesLoadedMeshesAndLogsAMissingOneOnce) {
    Log log;
    LogCapture capture(log);
    const std::string root = ::testing::TempDir() + "pl_mesh_cache";
    std::filesystem::create_directories(root + "/meshes");
    Mesh tri;
    tri.vertices.resize(3);
    tri.indices = {0, 1, 2};
    ASSERT_TRUE(tri.Save(root + "/meshes/tri.mesh"));
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the cache reads it.
    std::ofstream(root + "/meshes/bad.mesh") << "not a mesh";

    MeshCache cache(root, log);
    const auto a = cache.Get("meshes/tri.mesh");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->indices.size(), 3u);
    // The second request must return the same object, not an equal copy.
    EXPECT_EQ(cache.Get("meshes/tri.mesh"), a);
    EXPECT_EQ(cache.Get(root + "/meshes/tri.mesh")->indices.size(), 3u);  // absolute paths too
    // Asking three times shows that a failure is remembered: six failed requests may leave just
    // one log line per file, counted below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.Get("meshes/missing.mesh"), nullptr);
        EXPECT_EQ(cache.Get("meshes/bad.mesh"), nullptr);
    }
    int missing = 0, bad = 0;
    for (const LogLine& l : capture.Lines()) {
        missing += l.text.find("missing.mesh") != std::string::npos;
        bad += l.text.find("bad.mesh") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(bad, 1);
    std::filesystem::remove_all(root);
}
