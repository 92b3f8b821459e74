/*
 * Checks how the profile folder is chosen from an option and environment variables, and how it is
 * then created on disk. The environment is passed in as a lookup function over a map, so the cases
 * do not depend on the variables of the machine running them. Path and Source report the choice,
 * while Create does the disk work and explains a failure through its error string. The disk tests
 * stay inside a scratch directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/DataDirectory.h"
#include "platform/ScratchDir.h"

using namespace pl;
using pl::test::ScratchDir;

namespace {

// The lambda holds its own copy of the map, so the definition stays usable after this call
// returns. An absent name gives nullopt, but a name mapped to "" gives an empty string, and the
// case about empty values needs that difference.
DataDirectoryDef WithEnvironment(std::map<std::string, std::string> vars, std::string option = "") {
    return {.option = std::move(option), .getenv = [vars](const char* name) -> std::optional<std::string> {
                auto it = vars.find(name);
                if (it == vars.end()) return std::nullopt;
                return it->second;
            }};
}

}  // namespace

TEST(DataDirectory, PicksTheFirstSourceThatIsSet) {
    struct Case {
        const char* name;
        std::string option;
        std::map<std::string, std::string> env;
        std::string path;
        DataDirectorySource source;
    };
    // With all three variables set, priority alone decides the winner.
    const std::map<std::string, std::string> all = {
        {"PEBBLE_LOFT_PROFILE_DIR", "/env/profile"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
    // The option and PEBBLE_LOFT_PROFILE_DIR are used exactly as given, even when relative. The
    // XDG path gets /pebble-loft appended, and HOME gets /.local/share/pebble-loft.
    const Case cases[] = {
        {"option beats everything", "/opt/p", all, "/opt/p", DataDirectorySource::Option},
        {"variable beats XDG", "", all, "/env/profile", DataDirectorySource::Environment},
        {"XDG beats HOME",
         "",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}},
         "/xdg/pebble-loft",
         DataDirectorySource::XdgDataHome},
        {"HOME last", "", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/pebble-loft", DataDirectorySource::Home},
        {"empty values count as unset",
         "",
         {{"PEBBLE_LOFT_PROFILE_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/pebble-loft",
         DataDirectorySource::Home},
        {"relative XDG is ignored",
         "",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/pebble-loft",
         DataDirectorySource::Home},
        {"relative variable is the user's choice",
         "",
         {{"PEBBLE_LOFT_PROFILE_DIR", "saves"}},
         "saves",
         DataDirectorySource::Environment},
        {"nothing at all", "", {}, "", DataDirectorySource::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataDirectory dir(WithEnvironment(c.env, c.option));
        EXPECT_EQ(dir.Path(), c.path);
        EXPECT_EQ(dir.Source(), c.source);
    }
}

TEST(DataDirectory, CreateMakesTheFolderWithItsParents) {
    ScratchDir scratch;
    // The test makes neither a nor a/b itself, so Create must cope with several missing levels.
    const DataDirectory dir(WithEnvironment({{"XDG_DATA_HOME", scratch.File("a/b")}}));
    ASSERT_EQ(dir.Path(), scratch.File("a/b/pebble-loft"));
    std::string error;
    EXPECT_TRUE(dir.Create(&error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
    EXPECT_TRUE(dir.Create(&error)) << "an existing folder is fine: " << error;
    EXPECT_EQ(dir.File("profile.sqlite"), scratch.File("a/b/pebble-loft/profile.sqlite"));
}

TEST(DataDirectory, CreateFailsWithAReason) {
    ScratchDir scratch;
    ScratchDir::Write(scratch.File("taken"), "a file");
    struct Case {
        const char* name;
        DataDirectoryDef def;
        const char* reason;
    };
    // The first two cases differ in where the file sits: at the path itself, or at its parent. The
    // third has no path, so its message must tell the user how to supply one.
    const Case cases[] = {
        {"a file is in the way", WithEnvironment({}, scratch.File("taken")), "exists and is not a folder"},
        {"a file is in the way of a parent", WithEnvironment({}, scratch.File("taken/inner")),
         "cannot create profile folder"},
        {"no path at all", WithEnvironment({}), "pass --profile-dir or set PEBBLE_LOFT_PROFILE_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DataDirectory(c.def).Create(&error));
        // Matching a fragment leaves the rest of the message, such as a path, free to vary.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The failed attempts must leave the blocking file's content intact.
    EXPECT_EQ(ScratchDir::Read(scratch.File("taken")), "a file");
}
