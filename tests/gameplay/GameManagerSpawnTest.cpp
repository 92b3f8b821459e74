/*
 * Runs levels through their spawn and checks which objects appear, which template each kind takes
 * and in what order they are created, shuffled and released. Tests that need a finished level call
 * StartLevel, which returns with the spawn over; those that watch the phases call SetLevel and
 * StartNewLevel and step the frames themselves. The results are read from DragableObjects, reduced
 * by small helpers to counts, templates or active objects. Whatever steers the spawn, such as the
 * start index, a pack or the pre-level boosters, has to be set before the level starts. Other
 * tests cover reuse through the pools, objects that leave the ball and the two boosters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "presentation/GPoolManager.h"

using namespace pl;
using namespace pl::test;

namespace {

std::map<int, int> CountByKind(const GameManager& gm) {
    std::map<int, int> counts;
    // A kind seen for the first time starts at zero, so kinds without objects have no entry at
    // all. The refs are dereferenced unchecked: call this only while the listed objects exist.
    for (const Ref<DragableObject>& r : gm.DragableObjects()) ++counts[r->Index()];
    return counts;
}

// The template (scene object name) and type of each kind of the level.
struct KindInfo {
    std::string templ;
    char type;  // 'e' egg, 't' text, 'b' butterfly, '-' plain
};

std::map<int, KindInfo> Kinds(const GameManager& gm) {
    std::map<int, KindInfo> kinds;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        // The flags are asked in a fixed order, so an object gets exactly one letter.
        const char type = r->IsEgg() ? 'e' : r->IsText() ? 't' : r->IsButterfly() ? 'b' : '-';
        // Later objects of a kind overwrite earlier ones, so the entry describes the last one in
        // the list.
        kinds[r->Index()] = {r->gameObject().Name(), type};
    }
    return kinds;
}

// Objects are created inactive and switched on as they are released, so this number measures how
// far the release has come.
int ActiveCount(const GameManager& gm) {
    int n = 0;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) n += r->gameObject().ActiveSelf() ? 1 : 0;
    return n;
}

}  // namespace

TEST(GameManagerSpawn, EveryKindOfTheLevelComesThreeTimes) {
    struct Case {
        int level;
        int kinds;
    };
    // Level 9 is an egg level: its 30 kinds are capped by the 4 egg templates.
    for (const Case c : {Case{1, 12}, Case{2, 16}, Case{3, 19}, Case{5, 21}, Case{9, 4}, Case{10, 33}}) {
        LevelFixture f;
        f.StartLevel(c.level);
        const auto counts = CountByKind(*f.gm);
        ASSERT_EQ(int(counts.size()), c.kinds) << "level " << c.level;
        // Together with the number of entries, the lowest and highest key prove that the kinds are
        // numbered without gaps: 12 different keys from 0 to 11 leave no room for a hole.
        EXPECT_EQ(counts.begin()->first, 0);
        EXPECT_EQ(counts.rbegin()->first, c.kinds - 1);
        for (const auto& [kind, n] : counts) EXPECT_EQ(n, 3) << "level " << c.level << " kind " << kind;
        EXPECT_EQ(f.gm->PairCount(), 2 * c.kinds);
        EXPECT_EQ(ActiveCount(*f.gm), 3 * c.kinds) << "all released";
        EXPECT_FALSE(f.gm->IsSpawning());
    }
}

// Steps through the spawn of level 1, with 12 kinds and 36 objects, and checks the state at the
// end of each phase. The frame steps build on each other, so an extra frame anywhere shifts all
// later expectations.
TEST(GameManagerSpawn, WaitsThenCreatesThenShufflesThenReleasesOneThenTwoAFrame) {
    LevelFixture f;
    f.SetLevel(1);
    f.gm->StartNewLevel();
    EXPECT_TRUE(f.gm->IsSpawning());
    EXPECT_TRUE(f.gm->DragableObjects().empty()) << "nothing before the 0.1 s wait";
    // Stops in the very frame in which objects first appear, so the next line also shows that all
    // 36 are created in one frame.
    EXPECT_TRUE(f.FramesUntil([&] { return !f.gm->DragableObjects().empty(); }, 10));
    ASSERT_EQ(f.gm->DragableObjects().size(), 36u);
    EXPECT_EQ(ActiveCount(*f.gm), 0) << "created hidden";
    // Created kind by kind, three each.
    for (size_t i = 0; i < 36; ++i) EXPECT_EQ(f.gm->DragableObjects()[i]->Index(), int(i / 3));

    f.Frames(1);
    std::vector<int> order;
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) order.push_back(r->Index());
    // The kinds were in ascending order one frame earlier, so a descent anywhere means the list
    // was reordered.
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "shuffled";
    EXPECT_EQ(ActiveCount(*f.gm), 0);

    std::vector<int> perFrame;
    // The cap of 40 frames keeps a release that never ends from hanging the test.
    while (f.gm->IsSpawning() && perFrame.size() < 40) {
        f.Frames(1);
        perFrame.push_back(ActiveCount(*f.gm));
        if (perFrame.size() == 1) {
            EXPECT_TRUE(f.gm->DragableObjects()[0]->gameObject().ActiveSelf()) << "the first of the shuffled list alone";
        }
    }
    std::vector<int> expected;
    // Gives 1, 3, 5 up to 35, and the line after adds 36, since only one object is left for the
    // last step: 19 entries in all.
    for (int n = 1; n < 36; n += 2) expected.push_back(n);
    expected.push_back(36);
    // The release ends in the frame after the last pair went in.
    ASSERT_GE(perFrame.size(), expected.size());
    // Only the first 19 entries are compared, because the loop can record a further frame in which
    // nothing is left to release.
    EXPECT_EQ(std::vector<int>(perFrame.begin(), perFrame.begin() + long(expected.size())), expected);
    EXPECT_FALSE(f.gm->IsSpawning());
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        EXPECT_EQ(r->transform().Parent(), &f.ball->transform()) << "released into the ball";
    }
}

TEST(GameManagerSpawn, ASeedReplaysTheSameShuffle) {
    // Builds a whole fixture for each call, so two calls share nothing but the seed passed in.
    auto order = [](uint64_t seed) {
        LevelFixture f(LevelFixtureDef{.seed = seed});
        f.StartLevel(1);
        std::vector<int> kinds;
        for (const Ref<DragableObject>& r : f.gm->DragableObjects()) kinds.push_back(r->Index());
        return kinds;
    };
    EXPECT_EQ(order(7), order(7));
    EXPECT_NE(order(7), order(8));
}

TEST(GameManagerSpawn, TemplatesAreChosenByKindFromTheListsAtTheRunningOffset) {
    struct Case {
        const char* what;
        int level;
        // Regular kinds after a new pack count from the end of the pack: with offset 3 and eight
        // pack objects, kind 8 takes toy 3 + 8 - 8 = 3. Butterflies keep their full kind number:
        // with offset 1 and three wings, kind 8 takes (1 + 8) % 3 = 0, which is "1_wing0". The
        // pack's own kinds ignore the offset.
        int startIndex;
        bool pack;  // Pack01 is the newest pack and the level introduces it
        std::map<int, KindInfo> expect;  // a sample of kinds
    };
    // Without a pack, a kind takes entry (offset + kind) modulo the length of its list. With
    // offset 5 and twelve toys, kind 6 gives 11 and kind 7 gives 12, which wraps to toy0. Texts,
    // butterflies and eggs wrap in their own, shorter lists.
    const Case cases[] = {
        {"plain level", 1, 0, false, {{0, {"toy0", '-'}}, {11, {"toy11", '-'}}}},
        {"offset wraps the regular list", 1, 5, false, {{0, {"toy5", '-'}}, {6, {"toy11", '-'}}, {7, {"toy0", '-'}}}},
        {"butterfly level: kinds 0-2 fly", 5, 4,  false,
         {{0, {"2_wing1", 'b'}}, {1, {"3_wing2", 'b'}}, {2, {"1_wing0", 'b'}}, {3, {"toy7", '-'}}, {20, {"toy0", '-'}}}},
        {"level 14: 13 text kinds first", 14, 0, false,
         {{0, {"letter0", 't'}}, {5, {"letter1", 't'}}, {12, {"letter0", 't'}}, {13, {"toy1", '-'}}}},
        {"a new pack takes kinds 0-7", 2, 3, true,
         {{0, {"Pack01_obj0", '-'}}, {7, {"Pack01_obj7", '-'}}, {8, {"toy3", '-'}}, {15, {"toy10", '-'}}}},
        {"a new pack on a butterfly level", 5, 1, true,
         {{0, {"Pack01_obj0", '-'}}, {7, {"Pack01_obj7", '-'}}, {8, {"1_wing0", 'b'}}, {10, {"3_wing2", 'b'}},
          {11, {"toy4", '-'}}}},
        {"egg level: eggs only", 9, 2, true, {{0, {"egg2", 'e'}}, {1, {"egg3", 'e'}}, {2, {"egg0", 'e'}}, {3, {"egg1", 'e'}}}},
    };
    for (const Case& c : cases) {
        LevelFixture f(LevelFixtureDef{.packs = {{"Pack01", 8}}});
        f.store.SetInt("startIndex", c.startIndex);
        if (c.pack) {
            f.gm->UpDateTempPrefabs("Pack01");
            // The stored level is one below the level under test, for example 1 for level 2; that
            // makes the level the one introducing the pack.
            f.store.SetInt("NearestLevelUnlockPack", c.level - 1);
        }
        f.StartLevel(c.level);
        // The pack is loaded on the egg level too, so the eggs expected there show that an egg
        // level passes over it.
        ASSERT_EQ(f.gm->TempPrefabs().size(), c.pack ? 8u : 0u) << c.what;
        const auto kinds = Kinds(*f.gm);
        for (const auto& [kind, info] : c.expect) {
            // Asserted first because at() would throw for a kind that is not on the level.
            ASSERT_TRUE(kinds.count(kind)) << c.what << ": kind " << kind;
            EXPECT_EQ(kinds.at(kind).templ, info.templ) << c.what << ": kind " << kind;
            EXPECT_EQ(kinds.at(kind).type, info.type) << c.what << ": kind " << kind;
        }
    }
}

TEST(GameManagerSpawn, TheTextCountIsLogged) {
    LevelFixture f;
    f.StartLevel(14);
    EXPECT_TRUE(f.capture.Contains("_____textCount: 13"));
}

TEST(GameManagerSpawn, AKindWithoutATemplateIsLeftOutAndLogged) {
    LevelFixture f(LevelFixtureDef{.text = 0});
    f.StartLevel(14);  // 13 text kinds, but no text templates
    EXPECT_TRUE(f.capture.Contains(LogLevel::Error, "no template for kind 0"));
    // The other kinds still spawn: 33 less the 13 text kinds leaves 20, and the pair count follows
    // the objects really made, not the planned kinds.
    EXPECT_EQ(CountByKind(*f.gm).size(), 33u - 13u);
    EXPECT_EQ(f.gm->PairCount(), 2 * 20);
}

TEST(GameManagerSpawn, ALevelChangeReturnsTheObjectsAndReusesThem) {
    LevelFixture f;
    f.StartLevel(1);
    // Adds up objects in use and objects stored over all pools. Moving an object between the two
    // leaves the sum unchanged; only a new instance raises it.
    auto instances = [&] {
        size_t n = 0;
        for (const auto& pool : GPoolManager::I().Pools()) n += pool->SpawnedCount() + pool->StoredCount();
        return n;
    };
    const size_t made = instances();
    EXPECT_EQ(made, 36u);
    // Holds plain pointers that are read again after the level change and after going home, which
    // works because the pools keep the objects instead of destroying them.
    std::set<const GameObject*> first;
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) first.insert(&r->gameObject());

    f.StartLevel(1);
    EXPECT_EQ(instances(), made) << "no new instances: the last level's came back";
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) EXPECT_TRUE(first.count(&r->gameObject()));
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
        EXPECT_TRUE(r->Rig()->UseGravity()) << "a reused object falls like a fresh one";
    }

    f.gm->OnGameToHome();
    EXPECT_TRUE(f.gm->DragableObjects().empty());
    for (const GameObject* go : first) EXPECT_FALSE(go->ActiveSelf());
}

TEST(GameManagerSpawn, AnEscapedObjectIsThrownBackToTheSpawnPoint) {
    LevelFixture f;
    f.StartLevel(1);
    f.Seconds(1);
    DragableObject& runaway = *f.gm->DragableObjects()[3];
    DragableObject& hidden = *f.gm->DragableObjects()[4];
    // Local positions are measured from the ball, so 3 beyond the radius is outside it however the
    // ball is placed. Both objects get the same position and differ only in being active.
    runaway.transform().SetLocalPosition({f.gm->Radius() + 3, 0, 0});
    hidden.transform().SetLocalPosition({f.gm->Radius() + 3, 0, 0});
    hidden.gameObject().SetActive(false);
    EXPECT_TRUE(runaway.IsOut());
    EXPECT_FALSE(hidden.IsOut()) << "an inactive object is never out";

    f.capture.Clear();
    f.gm->CheckAndRelocate();
    EXPECT_TRUE(f.capture.Contains("Relocate"));
    f.Frames(8);  // shrinks away in 0.1 s, then reappears near the spawn point
    const Vec3 offset = runaway.transform().Position() - f.spawn->transform().Position();
    EXPECT_LT(glm::length(offset), 1.5f);
    EXPECT_FALSE(runaway.IsOut());
    EXPECT_EQ(runaway.transform().Parent(), &f.ball->transform());
    // Gives the object time to grow back to the scale it had before it shrank.
    f.Seconds(0.4f);
    EXPECT_NEAR(runaway.transform().LocalScale().x, runaway.originScale.x, 1e-4f) << "grown back";
    EXPECT_GT(glm::length(hidden.transform().LocalPosition()), f.gm->Radius()) << "left alone";
}

TEST(GameManagerSpawn, TrayObjectsAreNeverThrownBack) {
    LevelFixture f;
    f.StartLevel(1);
    f.AddToTray({0});
    f.Seconds(0.5f);
    DragableObject& held = *f.gm->HoldObjects()[0];
    // Establishes that the position alone would call for a throw back, so the silent log below
    // must come from the object being in the tray.
    ASSERT_TRUE(held.IsOut()) << "the tray lies outside the ball";
    f.capture.Clear();
    f.gm->CheckAndRelocate();
    EXPECT_FALSE(f.capture.Contains("Relocate"));
}

TEST(GameManagerSpawn, ExtraTimeHoldsTheClockAndFliesInAfterTheRelease) {
    LevelFixture f;
    f.gm->SetPreLevelBoosters({.extraTime = true});
    f.StartLevel(1);
    // The spawn is over when StartLevel returns, so this marks the end of the release on the
    // unscaled clock, the time base the flight is measured in.
    const double end = f.scene->Time().UnscaledTimeExact();
    EXPECT_TRUE(f.clock->IsAddingTime());
    f.Seconds(1.3f);
    const ScreenCall* flight = f.Calls().Last("OnUsePreboosterTime");
    ASSERT_NE(flight, nullptr);
    EXPECT_NEAR(flight->realTime - end, 1.1, 0.05);
    // 480 is the full clock of level 1; without the hold, the 1.3 seconds that passed would have
    // been taken off.
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 480) << "held: nothing counted down";
}

TEST(GameManagerSpawn, TheMagnetTakesFiveWholeKindsBeforePlayStarts) {
    LevelFixture f;
    f.gm->SetPreLevelBoosters({.magnet = true, .extraTime = true});
    f.SetLevel(3);  // 19 kinds
    f.gm->StartNewLevel();
    // Stops in the frame in which the magnet picks its objects: five kinds of three make 15.
    ASSERT_TRUE(f.FramesUntil([&] { return f.capture.Contains("Magnet objects: 15"); }, 200));
    const double start = f.scene->Time().UnscaledTimeExact();
    EXPECT_TRUE(f.gm->IsSpawning()) << "input and clock wait for the magnet";
    // The pulled objects leave the list at once, though the magnet is still shown: 57 - 15 = 42
    // objects, 14 kinds and 28 pairs.
    EXPECT_EQ(f.gm->DragableObjects().size(), 42u);
    EXPECT_EQ(CountByKind(*f.gm).size(), 14u);
    EXPECT_EQ(f.gm->PairCount(), 28);
    EXPECT_TRUE(f.gm->Magnet->ActiveSelf());

    ASSERT_TRUE(f.FramesUntil([&] { return !f.gm->IsSpawning(); }, 200));
    EXPECT_NEAR(f.scene->Time().UnscaledTimeExact() - start, 1.5, 0.05);
    EXPECT_FALSE(f.gm->Magnet->ActiveSelf());
    EXPECT_EQ(f.SoundCount("areablaster_bonus"), 1);
    // Counts only objects in use, unlike the sum in the reuse test, so pulled objects that were
    // not handed back would show up above 42.
    size_t out = 0;
    for (const auto& pool : GPoolManager::I().Pools()) out += pool->SpawnedCount();
    EXPECT_EQ(out, 42u) << "the pulled objects went back to the pool";
    // The pull took about 1.5 seconds, so another 0.6 reaches just past the 2.0 at which the
    // flight is expected.
    f.Seconds(0.6f);
    const ScreenCall* flight = f.Calls().Last("OnUsePreboosterTime");
    ASSERT_NE(flight, nullptr);
    EXPECT_NEAR(flight->realTime - start, 2.0, 0.05) << "the bonus time flies after the magnet";
}
