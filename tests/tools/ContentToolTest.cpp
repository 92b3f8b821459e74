// Runs the content tool itself: two runs must write the same bytes, and a missing input
// must fail the run with a reason rather than write half a tree.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives one test a scratch folder and deletes it again on scope exit, including the early return
// of a failed ASSERT. The process id in the name keeps test processes running at the same time
// apart, and `name` keeps folders within one process apart.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("pl-content-" + std::to_string(getpid()) + "-" + name)) {
        // Clears what an earlier process with the same id may have left. The folder itself is not
        // created here, so a test can tell whether the tool wrote anything.
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Goes through the shell, so callers must quote paths themselves, and returns the tool's own exit
// code. A tool killed by a signal gives -1, which matches no expected code.
int RunTool(const std::string& arguments) {
    const std::string command = std::string("\"") + PL_CONTENT_TOOL + "\" " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are relative to `root`, so trees written under different folders can be compared
        // key by key.
        files[fs::relative(entry.path(), root).string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

}  // namespace

TEST(ContentTool, TwoRunsWriteByteIdenticalTrees) {
    TempDir first("first"), second("second");
    ASSERT_EQ(RunTool("--out " + Quoted(first.path)), 0);
    ASSERT_EQ(RunTool("--out " + Quoted(second.path)), 0);
    const auto a = ReadTree(first.path), b = ReadTree(second.path);
    // Two empty trees would also be identical, so the size is checked before the comparison means
    // anything.
    ASSERT_GT(a.size(), 300u) << "the tool wrote almost nothing";
    std::vector<std::string> onlyOne;
    for (const auto& [path, bytes] : a)
        if (!b.count(path)) onlyOne.push_back(path);
    for (const auto& [path, bytes] : b)
        if (!a.count(path)) onlyOne.push_back(path);
    // The streamed message is evaluated only when the check fails, so `front()` is never called on
    // an empty vector.
    EXPECT_TRUE(onlyOne.empty()) << "written by one run only, e.g. " << onlyOne.front();
    for (const auto& [path, bytes] : a) {
        auto it = b.find(path);
        if (it != b.end()) {
            // Compares inside EXPECT_TRUE so that a mismatch prints the path, not the raw bytes of
            // a mesh or PNG.
            EXPECT_TRUE(bytes == it->second) << path << " differs between runs";
        }
    }
}

TEST(ContentTool, ReRunIntoAnOldTreeLeavesNoStaleTemplates) {
    TempDir dir("rerun");
    // Planted in a folder the generator owns: BeginFolder clears `templates/Pack01` before
    // refilling it. The index check below shows the folder was rewritten and not merely deleted.
    const fs::path stale = dir.path / "templates" / "Pack01" / "old_fruit.json";
    fs::create_directories(stale.parent_path());
    std::ofstream(stale) << "{}";
    ASSERT_EQ(RunTool("--out " + Quoted(dir.path)), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(dir.path / "templates" / "Pack01" / "index.json"));
}

TEST(ContentTool, BadInvocationsFailWithoutWriting) {
    TempDir dir("bad");
    struct Case {
        const char* what;
        std::string arguments;
        int exitCode;
    };
    // Exit code 1 stands for a run that could not open its input, 2 for a command line that was
    // not accepted.
    const Case cases[] = {
        {"missing emoji font", "--out " + Quoted(dir.path) + " --emoji-font /nonexistent/emoji.ttf", 1},
        {"missing UI font", "--out " + Quoted(dir.path) + " --ui-font /nonexistent/ui.ttf", 1},
        {"no output folder", "", 2},
        {"unknown option", "--out " + Quoted(dir.path) + " --shiny", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool(c.arguments), c.exitCode) << c.what;
        // Holds for the font cases because Run opens both fonts before it clears or writes any
        // folder. The cases share `dir`, so a tree written by one would also fail those after it.
        EXPECT_FALSE(fs::exists(dir.path / "templates")) << c.what;
    }
}

// The title comes out in the display face when the machine has it, and still comes out, in
// the UI font, when it does not: the build never depends on the optional face.
TEST(ContentTool, TheTitleIsSetInTheDisplayFaceOrElseInTheUiFont) {
    const std::string face = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    TempDir fallback("title-fallback");
    ASSERT_EQ(RunTool("--out " + Quoted(fallback.path) + " --title-font /nonexistent/Rounded.ttf"), 0);
    const auto plain = ReadTree(fallback.path);
    ASSERT_TRUE(plain.count("sprites/title_logo.png"));
    // The skip comes after the fallback run, so that half is still tested on a machine without the
    // face.
    if (!fs::exists(face)) GTEST_SKIP() << "fonts-comfortaa is not installed (scripts/setup installs it)";
    TempDir rounded("title-rounded");
    ASSERT_EQ(RunTool("--out " + Quoted(rounded.path) + " --title-font " + Quoted(face)), 0);
    const auto display = ReadTree(rounded.path);
    ASSERT_TRUE(display.count("sprites/title_logo.png"));
    // Differing bytes show that the display face was really used; a silent fallback would make
    // both logos equal.
    EXPECT_NE(display.at("sprites/title_logo.png"), plain.at("sprites/title_logo.png"));
    EXPECT_EQ(display.at("sprites/icon_star.png"), plain.at("sprites/icon_star.png")) << "only the title changes";
}
