/*
 * Drives a scene through JSON requests and checks both the answers and the game state left behind.
 * Every test gets its own log, preference store, audio device and scene, and the game's driver
 * sections are attached before its body runs. The profile tests write through the driver and read
 * back through GameData's static getters, so both routes must reach the same profile. Reading the
 * events, sounds or log section also consumes it, so the order of reads is part of what the last
 * test checks.
 */
#include "app/GameDriver.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/AudioSystem.h"
#include "profile/DateStamp.h"
#include "profile/GameData.h"
#include "services/TrackingManager.h"

using namespace pl;
using Json = Driver::Json;

namespace {

// The records a script reads back: a scene with a profile, the app's recording audio device
// and the game's driver sections, and no play scene (nothing here needs one).
class GameDriverRecords : public ::testing::Test {
protected:
    Json Run(const Json& request) { return driver.Execute(request); }
    // Asks for one section as a one-element list and unwraps it from the answer.
    Json Section(const char* name) { return Run(Json{{"do", "state"}, {"sections", {name}}})["state"][name]; }

    // Declaration order matters from here on: audio and scene are given the log, the scene also
    // points at the store and the audio, and the driver works on the scene. Destruction runs the
    // other way, so nothing outlives what it uses.
    Log log;
    MemoryPreferenceStore store;
    RecordingAudioDevice audio{std::make_unique<HeadlessAudioDevice>(log)};
    Scene scene{SceneDef{.log = &log, .audio = &audio, .store = &store, .assetRoot = PL_ASSET_DIR}};
    Driver driver{scene};
    // As the last member, it is initialized once the driver exists, which puts the attachment
    // ahead of every test body.
    bool attached = [this] {
        GameDriver::Attach(driver);
        return true;
    }();
};

}  // namespace

TEST_F(GameDriverRecords, ProfileShowsEveryKeyAndSetWritesEachKindThroughTheProfile) {
    const Json before = Section("profile");
    // Keys nobody has written still get an entry, hence the full table size on a fresh store.
    EXPECT_EQ(before.size(), GameData::KeyTable().size());
    EXPECT_EQ(before["level"], 0);
    EXPECT_EQ(before["sound"], 1) << "defaults show as the profile reads them";
    EXPECT_TRUE(before["dailyFree"].is_null()) << "a date never written";

    // One request covers every kind: whole numbers, a flag given as false and another as 1, text,
    // and a date.
    const Json answer = Run(Json::parse(R"({"do":"profile","set":{"level":3,"diamond":250,"sound":false,
        "usedHint":1,"gameData":"{}","dailyFree":"2026-12-22T23:50:00Z"}})"));
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["profile"]["level"], 3) << "the answer carries the profile as written";
    EXPECT_EQ(GameData::GetCurrentLevel(), 3);
    EXPECT_EQ(GameData::GetGem(), 250);
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_TRUE(GameData::UsedToUseHint());
    EXPECT_EQ(GameData::GetGameData(), "{}");
    const auto stamp = DateStamp::Parse(GameData::GetText("dailyFree"));
    ASSERT_TRUE(stamp.has_value()) << "a date is stored in the profile's own stamp form";
    // Midnight UTC of that day is 1797897600 s; 23:50 adds 85800 s, giving 1797983400 s, here in
    // milliseconds. A shift by the local offset would change the number.
    EXPECT_EQ(DateStamp::ToUnixMs(*stamp), 1797983400000);
    EXPECT_EQ(Section("profile")["diamond"], 250);
}

TEST_F(GameDriverRecords, ProfileSetRejectsUnknownKeysAndWrongKindsAndThenWritesNothing) {
    // The value is raw JSON text pasted into the request, so the parser decides its number type
    // just as it would for a script.
    struct Case {
        const char* set;
        const char* error;
    };
    const Case cases[] = {
        {R"("nope")", "profile needs \"set\""},
        {R"({})", "profile needs \"set\""},
        {R"({"levle":2})", "\"levle\" is not a profile key"},
        {R"({"level":"2"})", "\"level\" is a whole number"},
        {R"({"level":2.5})", "\"level\" is a whole number"},
        {R"({"level":3000000000})", "\"level\" is a whole number"},
        // Above 2^63: through a signed read this would be -1.
        {R"({"level":18446744073709551615})", "\"level\" is a whole number"},
        {R"({"sound":18446744073709551615})", "\"sound\" is a flag"},
        {R"({"sound":2})", "\"sound\" is a flag"},
        {R"({"sound":"on"})", "\"sound\" is a flag"},
        {R"({"gameData":5})", "\"gameData\" is text"},
        {R"({"dailyFree":"yesterday"})", "\"dailyFree\" is a date"},
        // The good key first: still nothing is written.
        {R"({"diamond":99,"level":-1.5})", "\"level\" is a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const Json answer = Run(Json::parse(std::string(R"({"do":"profile","set":)") + c.set + "}"));
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
    }
    // The store is shared by the whole table, so one check after the loop covers every case; a
    // partly applied last case would leave 99 here.
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_EQ(GameData::GetCurrentLevel(), 0);
    EXPECT_FALSE(GameData::HasKey("dailyFree"));
}

TEST_F(GameDriverRecords, KindAndLevelNumbersAreCheckedAsTheIntsTheyBecome) {
    // 4294967296 used to wrap round to kind 0 and be tapped.
    for (const char* kind : {"4294967296", "18446744073709551615", "-1", "2.0"}) {
        SCOPED_TRACE(kind);
        const Json answer = Run(Json::parse(std::string(R"({"do":"tap_kind","kind":)") + kind + "}"));
        EXPECT_EQ(answer["ok"], false);
        // The message is checked as well as the failure, because without a play scene a tap could
        // fail for other reasons. Even 2.0 is refused: it parses as a floating-point number.
        EXPECT_NE(answer.value("error", "").find("tap_kind needs \"kind\""), std::string::npos) << answer.dump();
    }
    // The first value is 2^32 + 1, which would narrow to a believable level 1. The last fits an
    // int easily, so only a limit on levels can refuse it.
    for (const char* level : {"4294967297", "18446744073709551615", "100001"}) {
        SCOPED_TRACE(level);
        const Json answer = Run(Json::parse(std::string(R"({"do":"start_level","level":)") + level + "}"));
        EXPECT_NE(answer.value("error", "").find("start_level needs \"level\""), std::string::npos) << answer.dump();
    }
}

TEST_F(GameDriverRecords, EventsSoundsAndLogReportWhatHappenedSinceTheirLastDump) {
    TrackingManager::I().TrackEvent("PlayWithInternet");
    TrackingManager::I().TrackEvent("TimeUp", "Level", "4");
    TrackingManager::I().TrackLimitedEvent("level_5");
    AudioSystem::I().playEffect("Button2", 1);
    AudioSystem::I().playEffect("Appear_01", 0.45f);
    // An effect's object starts its sound in its first frame.
    scene.Tick(1.0f / 60);
    scene.GetLog().Warning("a line for the log");

    const Json events = Section("events");
    ASSERT_EQ(events.size(), 3u) << events.dump();
    EXPECT_EQ(events[0], (Json{{"name", "PlayWithInternet"}, {"channel", "general"}, {"params", Json::object()}}))
        << "a general event is reported once, though two services receive it";
    EXPECT_EQ(events[1], (Json{{"name", "TimeUp"}, {"channel", "general"}, {"params", {{"Level", "4"}}}}));
    EXPECT_EQ(events[2]["name"], "level_5");
    EXPECT_EQ(events[2]["channel"], "limited");
    EXPECT_EQ(Section("sounds"), (Json{"Button2", "Appear_01"}));
    const Json lines = Section("log");
    bool found = false;
    // Other code may log too, so the line is searched for instead of expected at a fixed place.
    for (const Json& l : lines) found = found || (l["text"] == "a line for the log" && l["level"] == "warning");
    EXPECT_TRUE(found) << lines.dump();

    // The first reads consumed everything, and nothing has happened since.
    EXPECT_EQ(Section("events"), Json::array());
    EXPECT_EQ(Section("sounds"), Json::array());
    EXPECT_EQ(Section("log"), Json::array());

    TrackingManager::I().TrackEvent("Next");
    AudioSystem::I().playEffect("Correct", 1);
    scene.Tick(1.0f / 60);
    // One, not four: the three events already reported do not come back.
    EXPECT_EQ(Section("events").size(), 1u);
    // The braces make a one-element array, not a plain string.
    EXPECT_EQ(Section("sounds"), (Json{"Correct"}));
    // The driver's own "log" command keeps its own place.
    EXPECT_FALSE(Run(Json{{"do", "log"}})["lines"].empty());
}
