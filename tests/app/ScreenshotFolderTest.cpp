/*
 * Drives ScreenshotFolder::Write, and at the end Bitmap::SavePng, against real files. The fixture
 * fills a shots folder with entries that a careless write would damage or escape through, and its
 * tests check both the reported result and what is on disk afterwards. They go from refused names
 * to accepted ones, then to writes that run out of room.
 */
#include "app/ScreenshotFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Bitmap.h"
#include "platform/ScratchDir.h"

using namespace pl;
using pl::test::ScratchDir;
namespace fs = std::filesystem;

namespace {

class ScreenshotFolderTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so folder gets its path before shots/sub is
    // created here. The link up leads back to the scratch root, so up/profile.png would land
    // beside the profile; a write that followed link.png would overwrite the profile itself.
    ScreenshotFolderTest() {
        fs::create_directories(dir.File("shots/sub"));
        ScratchDir::Write(dir.File("profile.sqlite"), "SQLite format 3");
        ScratchDir::Write(dir.File("shots/notes.png"), "not a picture");
        ScratchDir::Write(dir.File("shots/profile.sqlite"), "SQLite format 3");
        fs::create_directory(dir.File("shots/folder.png"));
        fs::create_directory_symlink(dir.Path(), dir.File("shots/up"));
        fs::create_symlink(dir.File("profile.sqlite"), dir.File("shots/link.png"));
    }

    ScratchDir dir;
    ScreenshotFolder folder{dir.File("shots")};
    Bitmap image{8, 4, Color{0.2f, 0.6f, 0.9f, 1}};
};

}  // namespace

TEST_F(ScreenshotFolderTest, NamesThatLeaveTheFolderOrHitAnythingButAPictureAreRefused) {
    struct Case {
        std::string name;
        const char* error;
    };
    // 300 letters plus .png make 304 characters, over the limit of 255. From shots,
    // sub/../../x.png climbs to x.png in the scratch root, which is why the checks after the loop
    // look there.
    const Case cases[] = {
        {"", "1 to 255 characters"},
        {std::string(300, 'a') + ".png", "1 to 255 characters"},
        {"../profile.png", "not a plain file name"},
        {"sub/../../x.png", "not a plain file name"},
        {"./x.png", "not a plain file name"},
        {"sub//x.png", "not a plain file name"},
        {"a b.png", "not a plain file name"},
        {"/etc/x.png", "outside the screenshot folder"},
        {dir.File("x.png"), "outside the screenshot folder"},
        {"profile.sqlite", "must end in .png"},
        {"shot.PNG.txt", "must end in .png"},
        {".png", "must end in .png"},
        {"notes.png", "is not a PNG picture"},
        {"folder.png", "is not a plain file"},
        {"link.png", "is not a plain file"},
        {"up/profile.png", "is not a folder inside"},
        {"missing/x.png", "is not a folder inside"},
    };
    const std::string profile = ScratchDir::Read(dir.File("profile.sqlite"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(folder.Write(c.name, image, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(ScratchDir::Read(dir.File("profile.sqlite")), profile) << "the link's target is untouched";
    EXPECT_EQ(ScratchDir::Read(dir.File("shots/notes.png")), "not a picture");
    EXPECT_FALSE(fs::exists(dir.File("x.png")));
    EXPECT_FALSE(fs::exists(dir.File("profile.png")));
}

TEST_F(ScreenshotFolderTest, APictureIsWrittenInsideTheFolderAndMayReplaceAnEarlierPicture) {
    std::string error;
    ASSERT_TRUE(folder.Write("shot.png", image, error)) << error;
    ASSERT_TRUE(folder.Write("sub/shot-2_b.png", image, error)) << error;
    ASSERT_TRUE(folder.Write(fs::canonical(dir.File("shots")).string() + "/inside.png", image, error)) << error;
    // 16 wide against the fixture's 8, so the width read back tells which picture the file holds.
    Bitmap bigger(16, 16, Color::White());
    ASSERT_TRUE(folder.Write("shot.png", bigger, error)) << "an earlier screenshot may be replaced: " << error;

    Bitmap read;
    ASSERT_TRUE(read.Load(dir.File("shots/shot.png"), &error)) << error;
    EXPECT_EQ(read.Width(), 16);
    ASSERT_TRUE(read.Load(dir.File("shots/sub/shot-2_b.png"), &error)) << error;
    EXPECT_EQ(read.Width(), 8);
    EXPECT_TRUE(fs::exists(dir.File("shots/inside.png")));
    // The iterator does not follow directory links by default, so up, which leads back to the
    // parent, is not entered.
    for (const auto& entry : fs::recursive_directory_iterator(dir.File("shots"))) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(ScreenshotFolderTest, AWriteThatRunsOutOfRoomIsAFailureAndLeavesNoHalfPicture) {
    // Noise does not compress: the picture is far larger than the child may write.
    Bitmap noise(256, 256);
    uint32_t x = 12345;
    // The top byte of the 32-bit state varies more than its low bits, and the fixed seed repeats
    // the same pixels each run.
    for (uint8_t& b : noise.Pixels()) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    ScratchDir::Write(dir.File("shots/old.png"), "\x89PNG\r\n\x1a\n an earlier one");

    // The size limit applies to a whole process, so a child takes it and the parent can still
    // inspect the files freely.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process; when it is ignored, the oversized write returns an
        // error instead.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        // _exit skips destructors and exit handlers, so the child leaves the fixture's teardown
        // and the test report to the parent.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        std::string error;
        if (folder.Write("full.png", noise, error)) _exit(11);
        if (error.find("cannot write \"full.png\"") == std::string::npos) _exit(12);
        if (folder.Write("old.png", noise, error)) _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the numbered checks in the child";
    EXPECT_FALSE(fs::exists(dir.File("shots/full.png")));
    EXPECT_EQ(ScratchDir::Read(dir.File("shots/old.png")), "\x89PNG\r\n\x1a\n an earlier one")
        << "a failed write leaves the earlier picture whole";
    for (const auto& entry : fs::directory_iterator(dir.File("shots"))) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// /dev/full can be opened, but writes to it fail for lack of space. With buffered output such an
// error may first show at flush or close.
TEST(BitmapPng, SavingToADeviceThatTakesNoBytesFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Bitmap image(64, 64, Color::White());
    std::string error;
    EXPECT_FALSE(image.SavePng("/dev/full", &error));
    EXPECT_NE(error.find("cannot write /dev/full"), std::string::npos) << error;
}
