// The whole game over a real profile file that stops taking writes: the player is told
// once, on top of whatever screen is up, and the driver refuses a write it cannot save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "presentation/SaveProblemNotice.h"

using namespace pl;
using Json = Driver::Json;
using pl::test::ScratchDir;

namespace {

class SaveProblemInTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(store, nullptr);
        PlaySceneBuilder::Build(scene);
        GameDriver::Attach(driver);
        Run(R"({"do":"seconds","s":1})");
    }

    Json Run(const std::string& line) { return Json::parse(driver.ExecuteLine(line)); }
    Json Ui() { return Run(R"({"do":"state","sections":["ui"]})")["state"]["ui"]; }
    // The notice's text as the player sees it, or empty when it is not on screen.
    std::string NoticeOnScreen() {
        const Json ui = Ui();
        for (const Json& e : ui) {
            if (e["path"] == "SaveNotice/Banner/Text" && e.contains("text")) return e["text"];
        }
        return {};
    }
    int ToldLines() {
        int told = 0;
        const Json answer = Run(R"({"do":"log"})");
        for (const Json& l : answer["lines"]) {
            if (l["text"].get<std::string>().find("Told the player: ") == 0) ++told;
        }
        return told;
    }
    // Another program takes the profile's write lock.
    void HoldTheFile() {
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(other); }

    ScratchDir dir;
    std::string path = dir.File("profile.sqlite");
    Log log;
    // No wait for the lock: the test holds it throughout, and nothing here may sleep.
    std::unique_ptr<SqlitePreferenceStore> store =
        SqlitePreferenceStore::Open({.path = path, .log = &log, .busyTimeoutMs = 0});
    RecordingAudioDevice audio{std::make_unique<HeadlessAudioDevice>(log)};
    Scene scene{SceneDef{.log = &log,
                         .audio = &audio,
                         .store = store.get(),
                         .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                         .assetRoot = PL_ASSET_DIR,
                         .seed = 3,
                         .screenSize = {540, 960}}};
    Driver driver{scene};
    sqlite3* other = nullptr;
};

}  // namespace

TEST_F(SaveProblemInTheGame, APlayerWhoseProgressCannotBeSavedIsToldOnce) {
    EXPECT_EQ(NoticeOnScreen(), "") << "nothing to tell while the profile saves";
    ASSERT_EQ(Run(R"({"do":"click","path":"Home/ButtonSetting"})")["ok"], true);
    Run(R"({"do":"seconds","s":1})");
    ASSERT_EQ(Run(R"({"do":"click","path":"Setting/Sound"})")["ok"], true);
    Run(R"({"do":"frames","n":2})");
    EXPECT_EQ(NoticeOnScreen(), "");
    ToldLines();

    HoldTheFile();
    // The player turns the sound back on: the write fails, and the next frame says so.
    ASSERT_EQ(Run(R"({"do":"click","path":"Setting/Sound"})")["ok"], true);
    EXPECT_EQ(NoticeOnScreen(), "progress cannot be saved: another program is holding the profile file");
    EXPECT_EQ(ToldLines(), 1);

    // More failing writes, from the player and from a script: no second notice.
    Run(R"({"do":"click","path":"Setting/Sound"})");
    const Json refused = Run(R"({"do":"profile","set":{"diamond":50,"level":4}})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "the profile was not saved: another program is holding the profile file");
    const Json started = Run(R"({"do":"start_level","level":4})");
    EXPECT_EQ(started["ok"], true) << "the level starts, as it would for the player";
    EXPECT_EQ(started["profileNotSaved"], "another program is holding the profile file");
    Run(R"({"do":"seconds","s":1})");
    EXPECT_EQ(Run(R"({"do":"state","sections":["screen"]})")["state"]["screen"], "Game");
    Run(R"({"do":"frames","n":2})");
    EXPECT_EQ(ToldLines(), 0);

    // It stays up long enough to read, then goes, and stays gone.
    Run(R"({"do":"seconds","s":4})");
    EXPECT_NE(NoticeOnScreen(), "");
    Run(R"({"do":"seconds","s":2})");
    EXPECT_EQ(NoticeOnScreen(), "");
    EXPECT_EQ(Run(R"({"do":"profile","set":{"hint":9}})")["ok"], false);
    Run(R"({"do":"frames","n":2})");
    EXPECT_EQ(NoticeOnScreen(), "") << "told once per run";

    // Nothing refused reached the file; once the other program lets go, writes land again.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    auto reader = SqlitePreferenceStore::Open({.path = path, .log = &log});
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->HasKey("diamond"));
    EXPECT_EQ(reader->GetInt("sound", 1), 0) << "the last saved state: turned off before the lock";
    EXPECT_EQ(Run(R"({"do":"profile","set":{"diamond":50}})")["ok"], true);
    EXPECT_EQ(reader->GetInt("diamond"), 50);
}

TEST_F(SaveProblemInTheGame, TheNoticeDoesNotTakeTheTouchesOfTheScreenUnderIt) {
    HoldTheFile();
    ASSERT_EQ(Run(R"({"do":"click","path":"Home/ButtonSetting"})")["ok"], true);
    Run(R"({"do":"seconds","s":1})");
    ASSERT_EQ(Run(R"({"do":"click","path":"Setting/Sound"})")["ok"], true);
    ASSERT_NE(NoticeOnScreen(), "");
    // A tap right on the banner goes to whatever lies below it.
    const Json at = Run(R"({"do":"pointer","phase":"move","x":270,"y":900})");
    EXPECT_NE(at["target"], "SaveNotice/Banner");
    EXPECT_NE(at["target"], "SaveNotice/Banner/Text");
}
