// The saved level: when it is written, what it holds, how the level is rebuilt from it,
// and what happens to a stored text that cannot be a saved level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "profile/GameData.h"

using namespace pl;
using namespace pl::test;

namespace {

// Kind -> the template names of its objects, sorted.
std::map<int, std::vector<std::string>> KindsOnLevel(const GameManager& gm) {
    // Refs whose object is gone are skipped, so the map counts only what can still be reached.
    std::map<int, std::vector<std::string>> kinds;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        if (const DragableObject* o = r.Get()) kinds[o->Index()].push_back(o->gameObject().Name());
    }
    // Sorting the names makes two of these maps comparable with ==, whatever order the objects
    // have in the list.
    for (auto& [k, names] : kinds) std::sort(names.begin(), names.end());
    return kinds;
}

// Returns the member names in the order the Json object iterates them. The tests compare that
// order with the written one, so this relies on a Json type that keeps insertion order;
// "remainTime" before "maxTime" is not alphabetical.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.items()) keys.push_back(k);
    return keys;
}

// Counts lines, not occurrences: a warning that holds the text twice adds one. Lines of another
// level are ignored even if they hold the text.
int WarningsContaining(const LogCapture& capture, const std::string& text) {
    int n = 0;
    for (const LogLine& line : capture.Lines()) {
        if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace

// Each case gets its own fixture on level 4, brings it into one state, plants a marker text as the
// stored snapshot and then asks for a save. The marker shows whether the save wrote anything: it
// is replaced only if the state can be resumed.
TEST(GameManagerSnapshot, IsWrittenOnlyWhileTheLevelCanBeResumed) {
    struct Case {
        const char* what;
        // Returns void because the ASSERT macros inside need that. A failing ASSERT leaves only
        // the lambda, and the rest of the case still runs.
        std::function<void(LevelFixture&)> make;
        bool saved;
    };
    const Case cases[] = {
        {"a level in play", [](LevelFixture&) {}, true},
        {"not started", [](LevelFixture& f) { f.gm->SetIsStarted(false); }, false},
        {"won", [](LevelFixture& f) { ASSERT_TRUE(f.WinLevel()); }, false},
        {"lost to a full tray", [](LevelFixture& f) { ASSERT_TRUE(f.LoseToAFullTray()); }, false},
        {"still spawning", [](LevelFixture& f) { f.gm->StartNewLevel(); }, false},
        {"the first level", [](LevelFixture& f) { f.StartLevel(0); }, false},
        {"the clock at zero", [](LevelFixture& f) { f.clock->OnTimeUp(); }, false},
        {"the last triple merging", [](LevelFixture& f) { ASSERT_TRUE(f.WinLevel(false)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        f.StartLevel(4);
        // After the change: running out of time clears the snapshot itself.
        c.make(f);
        f.store.SetString("gameData", "the snapshot before");
        f.gm->CheckAndSaveGame();
        if (c.saved) {
            // Checks only that something was written; the next test looks at the content.
            EXPECT_NE(GameData::GetGameData(), "the snapshot before");
        } else {
            EXPECT_EQ(GameData::GetGameData(), "the snapshot before") << "the previous snapshot stays";
        }
    }
}

TEST(GameManagerSnapshot, HoldsTheClockTheStarsAndEveryObjectInTheWrittenOrder) {
    LevelFixture f;
    f.StartLevel(4);
    f.AddToTray({2, 5});
    f.Seconds(0.5f);
    // Set after the half second has run, so the elapsed time does not eat into it. 123.25 is exact
    // in binary, which lets the check below ask for equality rather than nearness.
    f.clock->SetRemainTime(123.25f);
    f.screens->stars = 6;

    // Cleared so that the log check sees only what this one save writes.
    f.capture.Clear();
    f.gm->CheckAndSaveGame();
    EXPECT_TRUE(f.capture.Contains("__HasSaveGame False"));
    const std::string text = GameData::GetGameData();
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact";
    const JsonResult doc = ParseJson(text);
    ASSERT_TRUE(doc.Ok()) << doc.error;
    EXPECT_EQ(Keys(doc.value), (std::vector<std::string>{"remainTime", "maxTime", "starCount", "dragableObjs"}));
    EXPECT_DOUBLE_EQ(doc.value["remainTime"].get<double>(), 123.25);
    EXPECT_DOUBLE_EQ(doc.value["maxTime"].get<double>(), 470);
    EXPECT_EQ(doc.value["starCount"], 6);
    const Json& objects = doc.value["dragableObjs"];
    // 72 objects are 24 kinds of three, so the two objects in the tray are part of the same list
    // and are told apart only by "isHold".
    ASSERT_EQ(objects.size(), 72u);
    EXPECT_EQ(Keys(objects[0]), (std::vector<std::string>{"posx", "posy", "posz", "rotx", "roty", "rotz", "index",
                                                          "isHold", "isText", "isButterfly", "isEgg"}));
    std::vector<int> held;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Entry i is compared with object i. The rebuild places objects in this order as well, so
        // the order is part of the format.
        const DragableObject& o = *f.gm->DragableObjects()[i];
        EXPECT_EQ(objects[i]["index"], o.Index()) << "in list order";
        EXPECT_NEAR(objects[i]["posx"].get<double>(), o.transform().Position().x, 1e-5);
        if (objects[i]["isHold"].get<bool>()) held.push_back(objects[i]["index"].get<int>());
    }
    // The held objects turn up in list order, which the shuffle decides, so they are sorted before
    // the comparison.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<int>{2, 5}));

    f.capture.Clear();
    // A second save with nothing changed in between: the only difference is that a snapshot now
    // exists when it begins.
    f.gm->CheckAndSaveGame();
    EXPECT_TRUE(f.capture.Contains("__HasSaveGame True")) << "the log says a snapshot was there before";
}

// Saves a level, leaves it through the home screen and plays again, then follows the rebuild frame
// by frame and compares the outcome with what was noted before leaving.
TEST(GameManagerSnapshot, RebuildsTheLevelFourObjectsAFrameWithItsTrayClockAndStars) {
    // Level 10: 33 kinds, 99 objects.
    LevelFixture f;
    f.StartLevel(10);
    f.AddToTray({4, 4, 9});
    f.Seconds(0.5f);
    f.clock->SetRemainTime(321.5f);
    f.screens->stars = 7;
    f.gm->CheckAndSaveGame();
    // Kinds and positions have to be noted before going home, because that empties the object
    // list.
    const auto kindsBefore = KindsOnLevel(*f.gm);
    std::vector<Vec3> placed;
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) placed.push_back(r->transform().Position());

    f.gm->OnGameToHome();
    f.Seconds(1);
    f.gm->OnPlayClicked();
    EXPECT_TRUE(f.gm->IsStarted());
    EXPECT_TRUE(f.gm->IsSpawning()) << "input and clock wait for the rebuild";
    EXPECT_EQ(f.gm->DragableObjects().size(), 3u) << "three in the first frame";
    for (size_t i = 0; i < 3; ++i) {
        // Checked in the frame of placement, before physics has had a chance to move the objects.
        EXPECT_NEAR(glm::length(f.gm->DragableObjects()[i]->transform().Position() - placed[i]), 0, 1e-4f)
            << "object " << i << " is back where it was";
    }
    f.Frames(1);
    EXPECT_EQ(f.gm->DragableObjects().size(), 7u) << "then four a frame";
    // 7 objects plus 22 frames of four make 95, so the rebuild is one frame short of its end.
    f.Frames(22);
    EXPECT_EQ(f.gm->DragableObjects().size(), 95u);
    EXPECT_TRUE(f.gm->IsSpawning());
    // The last four bring 95 to 99. Counted from the start: 3 + 24 * 4 = 99, which is 25 frames.
    f.Frames(1);
    EXPECT_EQ(f.gm->DragableObjects().size(), 99u) << "25 frames of placement in all";
    EXPECT_FALSE(f.gm->IsSpawning());

    EXPECT_EQ(KindsOnLevel(*f.gm), kindsBefore) << "every kind from the same template";
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{4, 4, 9})) << "the tray, sorted";
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 321.5f);
    EXPECT_FLOAT_EQ(f.clock->MAXTime(), 620);
    EXPECT_EQ(f.screens->stars, 7);
    // Objects minus kinds: each kind of three counts two pairs, so 33 kinds give 66.
    EXPECT_EQ(f.gm->PairCount(), 99 - 33);
    EXPECT_EQ(f.hintButton->interactable, f.gm->CanHint());
    EXPECT_TRUE(GameData::HasSaveGame()) << "the restore does not consume the snapshot";

    // It plays on: the waiting pair completes with one more tap's worth.
    f.AddToTray({4});
    f.Seconds(0.6f);
    // The tray held 4, 4, 9; the added 4 makes a triple, which merges away and leaves the 9.
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{9}));
}

// Takes one good snapshot, damages a copy of it in one way per case and plays each through the
// same fixture. Every case has to end in a single warning that names the reason, a discarded
// snapshot and a complete new level 4.
TEST(GameManagerSnapshot, AStoredTextThatCannotBeThisLevelIsDiscardedAndTheLevelStartsAfresh) {
    // No text templates: a saved text object names a template that does not exist here.
    LevelFixture f(LevelFixtureDef{.text = 0});
    f.StartLevel(4);
    f.AddToTray({1, 1});
    f.Seconds(0.5f);
    f.gm->CheckAndSaveGame();
    const std::string good = GameData::GetGameData();
    const Json doc = ParseJson(good).value;
    ASSERT_TRUE(doc.is_object());

    // Works on a copy, so every case starts from the same good document and changes do not add up.
    const auto edit = [&doc](const std::function<void(Json&)>& change) {
        Json d = doc;
        change(d);
        return d.dump();
    };
    // Changes all objects of a kind together. Touching just one would leave a kind with a count
    // other than three, or with mixed flags, and a different check could then reject the text
    // first.
    const auto ofKind = [](Json& d, int kind, const std::function<void(Json&)>& change) {
        for (Json& o : d["dragableObjs"]) {
            if (o["index"] == kind) change(o);
        }
    };
    struct Case {
        const char* what;
        std::string text;
        const char* why;  // part of the logged reason
    };
    const Case cases[] = {
        {"not JSON", "{remainTime: soon", "not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"empty object", "{}", "lacks \"remainTime\""},
        {"an older layout without a type flag", edit([](Json& d) {
             // The flag is taken from every object, so the text looks like one written before that
             // member existed.
             for (Json& o : d["dragableObjs"]) o.erase("isEgg");
         }),
         "lacks \"isEgg\""},
        {"a newer layout with another member", edit([](Json& d) { d["version"] = 2; }), "\"version\""},
        {"members in another order", edit([](Json& d) {
             // Erasing and adding again moves the member to the end, so "dragableObjs" now stands
             // in third place, where "starCount" is expected.
             const Json stars = d["starCount"];
             d.erase("starCount");
             d["starCount"] = stars;
         }),
         "\"dragableObjs\" where \"starCount\""},
        {"no objects", edit([](Json& d) { d["dragableObjs"] = Json::array(); }), "no object"},
        {"objects not a list", edit([](Json& d) { d["dragableObjs"] = 5; }), "not a list"},
        {"a kind written as text", edit([](Json& d) { d["dragableObjs"][0]["index"] = "3"; }), "\"index\""},
        {"a negative kind", edit([](Json& d) { d["dragableObjs"][0]["index"] = -1; }), "\"index\""},
        {"a kind this level does not have",
         edit([&](Json& d) { ofKind(d, 0, [](Json& o) { o["index"] = 500; }); }), "does not exist on this level"},
        {"a kind with two objects", edit([](Json& d) {
             // The first object turns into another kind: one kind has two, the other four.
             Json& objects = d["dragableObjs"];
             for (const Json& o : objects) {
                 // The first object is compared with itself first and skipped; the search goes on
                 // to the first object of another kind.
                 if (o["index"] != objects[0]["index"]) {
                     objects[0]["index"] = o["index"];
                     break;
                 }
             }
         }),
         "instead of 3"},
        {"a position that is not a number", edit([](Json& d) { d["dragableObjs"][3]["posy"] = "up"; }), "\"posy\""},
        {"a flag that is not true or false", edit([](Json& d) { d["dragableObjs"][2]["isHold"] = 1; }), "\"isHold\""},
        {"a negative clock", edit([](Json& d) { d["remainTime"] = -4; }), "\"remainTime\""},
        {"no time to start from", edit([](Json& d) { d["maxTime"] = 0; }), "\"maxTime\""},
        {"a negative star count", edit([](Json& d) { d["starCount"] = -1; }), "\"starCount\""},
        {"an egg on a level without eggs", edit([&](Json& d) { ofKind(d, 0, [](Json& o) { o["isEgg"] = true; }); }),
         "a type this level does not have"},
        {"two types at once", edit([](Json& d) {
             d["dragableObjs"][0]["isText"] = true;
             d["dragableObjs"][0]["isButterfly"] = true;
         }),
         "more than one type"},
        {"a template that no longer exists",
         edit([&](Json& d) { ofKind(d, 0, [](Json& o) { o["isText"] = true; }); }), "no longer exists"},
        {"more in the tray than it has slots", edit([](Json& d) {
             // Eight flags are one more than the seven slots, whether or not the two objects
             // really held are among these eight.
             for (size_t i = 0; i < 8; ++i) d["dragableObjs"][i]["isHold"] = true;
         }),
         "tray of 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Going home comes before the text is stored, so nothing that call does can replace it,
        // and the log is cleared last, so the counts below belong to this case alone.
        f.gm->OnGameToHome();
        f.store.SetString("gameData", c.text);
        f.capture.Clear();
        f.gm->OnPlayClicked();
        EXPECT_EQ(WarningsContaining(f.capture, "cannot be restored"), 1) << "one clear line";
        EXPECT_EQ(WarningsContaining(f.capture, c.why), 1) << "naming what is wrong";
        EXPECT_FALSE(GameData::HasSaveGame()) << "discarded";
        // The new level spawns over many frames; the limit of 600 turns a spawn that never ends
        // into a failure instead of a hang.
        ASSERT_TRUE(f.FramesUntil([&] { return !f.gm->IsSpawning(); }, 600));
        EXPECT_EQ(f.gm->DragableObjects().size(), 72u) << "the level started afresh, whole";
        EXPECT_TRUE(f.gm->HoldObjects().empty());
        // 470 is the full clock of level 4, so no time was carried over from the rejected text.
        EXPECT_FLOAT_EQ(f.clock->RemainTime(), 470);
    }

    // The text it was made from restores.
    f.gm->OnGameToHome();
    // The counterpart to the cases: the unedited text is accepted, which shows that the rejections
    // come from the edits and not from the fixture.
    f.store.SetString("gameData", good);
    f.capture.Clear();
    f.gm->OnPlayClicked();
    ASSERT_TRUE(f.FramesUntil([&] { return !f.gm->IsSpawning(); }, 600));
    EXPECT_EQ(WarningsContaining(f.capture, "cannot be restored"), 0);
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{1, 1}));
}

TEST(GameManagerSnapshot, TheAppGoingAwaySavesTheLevelAndComingBackChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> away;
    };
    const Case cases[] = {
        {"sent to the background", [](Scene& s) { s.SendApplicationPause(true); }},
        {"focus lost", [](Scene& s) { s.SendApplicationFocus(false); }},
        {"closing", [](Scene& s) { s.SendApplicationQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        f.StartLevel(4);
        // Makes sure that the snapshot found after the signal was written by the signal and not by
        // the start of the level.
        ASSERT_FALSE(GameData::HasSaveGame());
        c.away(*f.scene);
        EXPECT_TRUE(GameData::HasSaveGame());
        const std::string saved = GameData::GetGameData();
        // Both return signals are sent in every case, whichever signal went before. The whole text
        // is compared, so even a rewrite with a slightly different clock would show.
        f.scene->SendApplicationPause(false);
        f.scene->SendApplicationFocus(true);
        EXPECT_EQ(GameData::GetGameData(), saved);
    }
}
