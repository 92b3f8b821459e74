/*
 * Pins down the saved player profile: which keys exist, what they read as when unset, and how each
 * operation changes the stored numbers. GameData's functions are static and work on the store of
 * the live scene, so a test creates a scene with a store, calls them, and then looks either
 * through GameData or directly into the store. Reading the store directly shows what was really
 * written, as a getter would hide a missing key behind its default. The last tests cover misuse,
 * which ends the process, and the grouping of writes that must be saved together.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"
#include "services/TrackingManager.h"
#include "support/BatchWatchStore.h"

using namespace pl;

namespace {

// The store is declared before the scene that holds its address, so it is built first and
// destroyed last. Each test gets a new fixture and so starts from an empty profile.
struct GameDataTest : testing::Test {
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    AnalyticsEventLog& events() { return scene.PlainSingleton<AnalyticsEventLog>(); }
};

// One row of the table written out by hand, independent of the real one, so that a renamed key or
// a changed default fails here. Players' saved data depends on both. defaultInt has a meaning for
// Int and Flag keys; the rows for text and date stamps carry 0 as filler.
struct ExpectedKey {
    const char* key;
    GameData::Kind kind;
    int32_t defaultInt;
};

using K = GameData::Kind;

// The fresh-install profile, in table order.
const ExpectedKey kExpectedKeys[] = {
    {"level", K::Int, 0},
    {"startIndex", K::Int, 0},
    {"gameData", K::Text, 0},
    {"diamond", K::Int, 0},
    {"hint", K::Int, 5},
    {"freeze", K::Int, 5},
    {"magnet", K::Int, 3},
    {"timeBooster", K::Int, 3},
    {"magnetActive", K::Flag, 0},
    {"timeActive", K::Flag, 0},
    {"HintBoosterAnim", K::Flag, 0},
    {"FreezeBoosterAnim", K::Flag, 0},
    {"usedHint", K::Flag, 0},
    {"usedFreeze", K::Flag, 0},
    {"LevelChestReward", K::Int, 1},
    {"ClaimLevelChestTime", K::Int, 0},
    {"StarChestProgress", K::Int, 0},
    {"ClaimStarChestTime", K::Int, 0},
    {"StarMultipleCount", K::Int, 3},
    {"starVideo3Count", K::Int, 0},
    {"totalPack", K::Int, 0},
    {"levelProgressUnlockPack", K::Int, 0},
    {"NearestLevelUnlockPack", K::Int, -10},
    {"VideoCoinCount", K::Int, 0},
    {"TimeUpCount", K::Int, 0},
    {"ContinueCount", K::Int, 0},
    {"useFreezeCount", K::Int, 0},
    {"sound", K::Flag, 1},
    {"vibrate", K::Flag, 1},
    {"rate", K::Flag, 0},
    {"isLoginLB", K::Flag, 0},
    {"firstSplash", K::Flag, 1},
    {"ShowATT", K::Flag, 0},
    {"RewardAdView", K::Int, 0},
    {"AdClicks", K::Int, 0},
    {"ltv_d1", K::Flag, 0},
    {"ltv_d3", K::Flag, 0},
    {"ltv_d7", K::Flag, 0},
    {"dailyFree", K::DateStamp, 0},
    {"VideoCoin", K::DateStamp, 0},
    {"FreeCoin", K::DateStamp, 0},
    {"RateShow", K::DateStamp, 0},
    {"anonymousUserId", K::Text, 0},
    {"TrackingChoice", K::Int, 0},
    {"advertisingId", K::Text, 0},
};

}  // namespace

// Tables are compared by position, so a new key has to be added at the same place in both. The
// size check is an assertion because the loop indexes kExpectedKeys up to the real table's size
// and would run past its end if that were longer.
TEST_F(GameDataTest, KeyTableHoldsEveryKeyWithItsKindAndDefault) {
    const auto table = GameData::KeyTable();
    ASSERT_EQ(table.size(), std::size(kExpectedKeys));
    for (size_t i = 0; i < table.size(); ++i) {
        const ExpectedKey& want = kExpectedKeys[i];
        SCOPED_TRACE(want.key);
        EXPECT_EQ(table[i].key, want.key);
        EXPECT_EQ(table[i].kind, want.kind);
        // GetInt is used for both Int and Flag keys, and GetText for both Text and DateStamp keys;
        // a stamp that was never set reads as an empty string.
        if (want.kind == K::Int || want.kind == K::Flag) {
            EXPECT_EQ(table[i].defaultInt, want.defaultInt);
            EXPECT_EQ(GameData::GetInt(want.key), want.defaultInt) << "a fresh profile reads the default";
        } else {
            EXPECT_EQ(GameData::GetText(want.key), "");
        }
        EXPECT_FALSE(store.HasKey(want.key)) << "reading must not write the default back";
    }
}

TEST_F(GameDataTest, FreshProfileThroughTheOperations) {
    EXPECT_EQ(GameData::GetCurrentLevel(), 0);
    EXPECT_EQ(GameData::GetCurrentStartIndex(), 0);
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_EQ(GameData::GetHint(), 5);
    EXPECT_EQ(GameData::GetFreeze(), 5);
    EXPECT_EQ(GameData::GetMagnet(), 3);
    EXPECT_EQ(GameData::GetTimeBooster(), 3);
    EXPECT_EQ(GameData::GetLevelChestRewardNext(), 1);
    EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
    EXPECT_TRUE(GameData::GetIsSound());
    EXPECT_TRUE(GameData::GetIsVibrate());
    EXPECT_FALSE(GameData::IsLoginedLB());
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_TRUE(GameData::ShouldShowHintBoosterAnim());
    EXPECT_TRUE(GameData::ShouldShowFreezeBoosterAnim());
    EXPECT_FALSE(GameData::UsedToUseHint());
    EXPECT_FALSE(GameData::UsedToUseFreeze());
}

// The two kinds of question treat odd values alike: a stored 2, -1 or INT_MAX answers false to
// both. They differ at 0 and 1, since a booster animation is still due while its flag is 0 and the
// other flags hold at 1.
TEST_F(GameDataTest, FlagsReadTrueOnlyAtExactlyOneAndBoosterAnimsOnlyAtZero) {
    struct Reader {
        const char* key;
        bool (*read)();
        bool trueAtOne;  // false for the two anim questions, which are true only at 0
    };
    const Reader readers[] = {
        {"sound", GameData::GetIsSound, true},
        {"vibrate", GameData::GetIsVibrate, true},
        {"isLoginLB", GameData::IsLoginedLB, true},
        {"usedHint", GameData::UsedToUseHint, true},
        {"usedFreeze", GameData::UsedToUseFreeze, true},
        {"HintBoosterAnim", GameData::ShouldShowHintBoosterAnim, false},
        {"FreezeBoosterAnim", GameData::ShouldShowFreezeBoosterAnim, false},
    };
    for (const Reader& r : readers) {
        for (int32_t stored : {0, 1, 2, -1, INT_MAX}) {
            store.SetInt(r.key, stored);
            const bool expected = r.trueAtOne ? stored == 1 : stored == 0;
            EXPECT_EQ(r.read(), expected) << r.key << " stored " << stored;
        }
    }
}

TEST_F(GameDataTest, SettersWriteOneOrZeroAtOnce) {
    // An operation, the key it must touch and the value expected there. Operations that need an
    // argument are wrapped in lambdas without captures, which convert to the plain function
    // pointer held here.
    struct Write {
        void (*op)();
        const char* key;
        int32_t written;
    };
    const Write writes[] = {
        {[] { GameData::SetIsSound(false); }, "sound", 0},
        {[] { GameData::SetIsSound(true); }, "sound", 1},
        {[] { GameData::SetIsViBrate(false); }, "vibrate", 0},
        {[] { GameData::SetIsViBrate(true); }, "vibrate", 1},
        {GameData::LoginLB, "isLoginLB", 1},
        {GameData::NotLoginLB, "isLoginLB", 0},
        {GameData::FirstSplash, "firstSplash", 0},
        {GameData::ShowHintBoosterAnim, "HintBoosterAnim", 1},
        {GameData::ShowFreezeBoosterAnim, "FreezeBoosterAnim", 1},
        {GameData::SaveUsedToUsedHint, "usedHint", 1},
        {GameData::SaveUsedTouseFreeze, "usedFreeze", 1},
        {GameData::ResetLevelChestProgress, "LevelChestReward", 1},
        {GameData::ResetStarMultipleCount, "StarMultipleCount", 3},
        {GameData::IncreaseLevel, "level", 8},  // adds one to the preset value
        {[] { GameData::ForceUpdateLevel(41); }, "level", 41},
    };
    for (const Write& w : writes) {
        store.SetInt(w.key, 7);  // preset: neither 0 nor 1 nor 3, so a missed write shows
        w.op();
        // Read from the store straight after the call, with no frame or save step between, so the
        // setter itself must have written the value. The -99 would show a key that had been
        // removed.
        EXPECT_EQ(store.GetInt(w.key, -99), w.written) << w.key;
    }
}

// Amounts follow three rules: most are plain signed sums that may go below zero, the start index
// ignores negative amounts, and the star chest stops at a ceiling. A key that was never written
// starts from its table default, so three magnets less than the default of 3 gives 0.
TEST_F(GameDataTest, AmountsAddToTheStoredValueWithTheirRules) {
    GameData::IncreaseGem(250);
    GameData::IncreaseGem(-100);
    EXPECT_EQ(store.GetInt("diamond", -1), 150);
    GameData::IncreaseGem(-200);
    EXPECT_EQ(GameData::GetGem(), -50) << "the profile does not guard spending; callers check the stock";

    GameData::IncreaseHint(-1);
    GameData::IncreaseFreeze(2);
    GameData::IncreaseMagnet(-3);
    GameData::IncreaseTimeBooster(1);
    EXPECT_EQ(GameData::GetHint(), 4) << "adds to the default of 5";
    EXPECT_EQ(GameData::GetFreeze(), 7);
    EXPECT_EQ(GameData::GetMagnet(), 0);
    EXPECT_EQ(GameData::GetTimeBooster(), 4);

    GameData::IncreaseStartIndex(12);
    GameData::IncreaseStartIndex(-5);
    EXPECT_EQ(GameData::GetCurrentStartIndex(), 12) << "a negative amount adds nothing";

    GameData::IncreaseStarChestProgress(600);
    GameData::IncreaseStarChestProgress(600);
    EXPECT_EQ(GameData::GetStarChestProgress(), 1000) << "ceiling of 1000, not 1200";

    GameData::IncreaseStarMultipleCount(2);
    EXPECT_EQ(GameData::GetStarMultipleCount(), 5);
}

// Each sum here would leave the 32-bit range or the chest's ceiling. INT_MAX - 10 + 100 has to
// stop at INT_MAX, because a wrapped result would turn a fortune into a huge debt.
TEST_F(GameDataTest, SumsSaturateInsteadOfWrapping) {
    store.SetInt("diamond", INT_MAX - 10);
    GameData::IncreaseGem(100);
    EXPECT_EQ(GameData::GetGem(), INT_MAX);
    store.SetInt("hint", INT_MIN + 1);
    GameData::IncreaseHint(-5);
    EXPECT_EQ(GameData::GetHint(), INT_MIN);
    store.SetInt("StarChestProgress", 900);
    // The sum has to be widened or clamped before the ceiling is applied: 900 + INT_MAX wrapped to
    // 32 bits is negative, which would pass under a limit of 1000 and be stored.
    GameData::IncreaseStarChestProgress(INT_MAX);
    EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
    store.SetInt("level", INT_MAX);
    GameData::IncreaseLevel();
    EXPECT_EQ(GameData::GetCurrentLevel(), INT_MAX);
}

// HasSaveGame answers from the text, so saving an empty string is the same as having no game to
// resume.
TEST_F(GameDataTest, SaveGameEmptyTextClearsTheSnapshot) {
    GameData::SaveGame(R"({"level":4})");
    EXPECT_TRUE(GameData::HasSaveGame());
    EXPECT_EQ(GameData::GetGameData(), R"({"level":4})");
    GameData::SaveGame("");
    EXPECT_FALSE(GameData::HasSaveGame());
}

TEST_F(GameDataTest, LevelChestClaimMovesTheGoalToTheNextMultipleOfFive) {
    // {level index, goal written}: the chest is full when index + 1 >= 5 * goal.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {3, 1}, {4, 2}, {9, 3}, {13, 3}, {14, 4}, {99, 21}};
    // The goals fit (level + 1) / 5 + 1 in whole numbers: level 13 is shown as 14, 14 / 5 = 2, so
    // the goal is 3 and the next chest comes at 15; level 14 gives 15 / 5 + 1 = 4. The goal
    // therefore comes from the level and does not merely go up by one: from 9 to 99 it jumps to
    // 21.
    for (const auto& [level, goal] : cases) {
        GameData::ForceUpdateLevel(level);
        GameData::OnClaimLevelChest();
        EXPECT_EQ(GameData::GetLevelChestRewardNext(), goal) << "level " << level;
        EXPECT_GT(5 * goal, level + 1) << "the next chest must lie ahead of the shown level";
    }
}

// The profile counts the claims and reports nothing; its caller reports the count.
TEST_F(GameDataTest, ChestClaimMilestonesSendOnlyAtTheirCounts) {
    // One chest's claim function with its counter key, event name prefix and the claim counts that
    // are reported. Both functions return the new count, which is what lets the caller do the
    // reporting without reading the profile again.
    struct Chest {
        int32_t (*claim)();
        bool star;
        const char* counter;
        const char* prefix;
        std::vector<int> milestones;
    };
    const Chest chests[] = {
        {GameData::OnClaimLevelChest, false, "ClaimLevelChestTime", "ua_claim_level_chest_", {2, 4, 6, 8, 10}},
        {GameData::ResetStarChestProgress, true, "ClaimStarChestTime", "ua_claim_star_chest_",
         {4, 5, 8, 10, 12, 15, 16, 20}},
    };
    for (const Chest& chest : chests) {
        // Runs past the last milestone of either list, 10 and 20, to show that nothing is sent
        // beyond it. No level is gained and no stars are added meanwhile, so a claim is counted
        // without a check that the chest is full; that check is up to the caller.
        for (int claim = 1; claim <= 22; ++claim) {
            // Emptied for every claim so that the names compared below belong to this claim alone.
            events().Clear();
            const int32_t claims = chest.claim();
            EXPECT_EQ(claims, claim);
            EXPECT_EQ(store.GetInt(chest.counter, -1), claim);
            EXPECT_TRUE(events().Entries().empty()) << "the profile sends no analytics";
            TrackingManager::I().TrackChestClaim(chest.star, claims);
            const std::string name = chest.prefix + std::to_string(claim);
            const bool milestone = std::find(chest.milestones.begin(), chest.milestones.end(), claim) !=
                                   chest.milestones.end();
            // At a milestone each of the three channels gets exactly one event whose name ends in
            // the count, such as ua_claim_star_chest_15; at other counts the list must be empty.
            const std::vector<std::string> expected = milestone ? std::vector<std::string>{name} : std::vector<std::string>{};
            EXPECT_EQ(events().Names(AnalyticsEventLog::kApp), expected) << name;
            EXPECT_EQ(events().Names(AnalyticsEventLog::kSocial), expected) << name;
            EXPECT_EQ(events().Names(AnalyticsEventLog::kAttribution), expected) << name << " (limited channel)";
        }
    }
}

TEST_F(GameDataTest, StarChestClaimEmptiesTheChest) {
    GameData::IncreaseStarChestProgress(1000);
    GameData::ResetStarChestProgress();
    // The fallback of -1 tells a written 0 from a deleted key, which would also read as 0 through
    // the getter.
    EXPECT_EQ(store.GetInt("StarChestProgress", -1), 0);
}

// IncrementCounter and AddInt return the value after the change, so a caller can use it at once.
// Deleting a key brings back the default and not the last value, as the 4 written below shows.
TEST_F(GameDataTest, CountersIncrementFromTheirDefaults) {
    EXPECT_EQ(GameData::IncrementCounter("TimeUpCount"), 1);
    EXPECT_EQ(GameData::IncrementCounter("TimeUpCount"), 2);
    EXPECT_EQ(GameData::AddInt("NearestLevelUnlockPack", 3), -7) << "adds to the default of -10";
    GameData::SetInt("VideoCoinCount", 4);
    GameData::DeleteKey("VideoCoinCount");
    EXPECT_FALSE(store.HasKey("VideoCoinCount"));
    EXPECT_EQ(GameData::GetInt("VideoCoinCount"), 0);
}

TEST_F(GameDataTest, RemoteCorrectionMarkerRefusesNamesThatAreNotMarkers) {
    LogCapture log(scene.GetLog());
    // The empty name cannot be a key, and the other three belong to the profile itself. Accepting
    // "level" or "diamond" as a marker would overwrite the player's progress or gems with 1.
    for (const char* bad : {"", "level", "diamond", "RateShow"}) {
        const auto before = GameData::DumpAll();
        // An unusable name reads as already applied, so a caller that asks first skips the
        // correction. Reading it as not applied would run the correction again every time, since
        // the marker can never be written.
        EXPECT_TRUE(GameData::IsRemoteCorrectionApplied(bad)) << "'" << bad << "' reads as applied";
        EXPECT_FALSE(GameData::MarkRemoteCorrectionApplied(bad)) << "'" << bad << "'";
        // The whole dump is compared, not just the named key, so a write to any other profile key
        // would show as well.
        EXPECT_EQ(GameData::DumpAll(), before) << "nothing written for '" << bad << "'";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not usable"));

    // A marker is a key outside the table, named by whoever issues the correction, yet it obeys
    // the rule for flags: missing or 2 means not applied, and 1 means applied.
    EXPECT_FALSE(GameData::IsRemoteCorrectionApplied("fixLevel_2026"));
    EXPECT_TRUE(GameData::MarkRemoteCorrectionApplied("fixLevel_2026"));
    EXPECT_EQ(store.GetInt("fixLevel_2026", 0), 1);
    EXPECT_TRUE(GameData::IsRemoteCorrectionApplied("fixLevel_2026"));
    store.SetInt("fixLevel_2026", 2);
    EXPECT_FALSE(GameData::IsRemoteCorrectionApplied("fixLevel_2026")) << "a flag is true only at exactly 1";
}

// Covers the forms an entry can take: a stored number, a default that was never stored, a flag
// shown as 0 or 1, text, a readable stamp, an unset stamp and a damaged one.
TEST_F(GameDataTest, DumpListsEveryKeyInTableOrderWithItsValue) {
    GameData::IncreaseGem(40);
    GameData::SetIsSound(false);
    GameData::SaveGame("{}");
    store.SetString("FreeCoin", "5242508834427387904");
    // Written past GameData, straight into the store, to plant a stamp that cannot be parsed. The
    // dump has to report it as damaged and carry on.
    store.SetString("RateShow", "not a stamp");

    const Json dump = GameData::DumpAll();
    ASSERT_TRUE(dump.is_array());
    ASSERT_EQ(dump.size(), std::size(kExpectedKeys));
    for (size_t i = 0; i < dump.size(); ++i) EXPECT_EQ(dump[i]["key"], kExpectedKeys[i].key);

    // Looks an entry up by key and returns a copy, or a null Json if there is none. The loop above
    // has already shown that every key is there, so a null value found below belongs to the entry
    // and is not a failed lookup.
    auto entry = [&](const char* key) {
        for (const Json& e : dump) {
            if (e["key"] == key) return e;
        }
        return Json();
    };
    EXPECT_EQ(entry("diamond")["value"], 40);
    EXPECT_EQ(entry("diamond")["stored"], true);
    EXPECT_EQ(entry("hint")["value"], 5);
    // The "stored" mark is what separates a hint count of 5 that was saved from the default of 5.
    EXPECT_EQ(entry("hint")["stored"], false);
    EXPECT_EQ(entry("sound")["kind"], "flag");
    EXPECT_EQ(entry("sound")["value"], 0);
    EXPECT_EQ(entry("gameData")["value"], "{}");
    EXPECT_EQ(entry("FreeCoin")["utc"], "2000-01-01T00:00:00Z");
    EXPECT_TRUE(entry("dailyFree")["value"].is_null()) << "never stamped";
    EXPECT_EQ(entry("RateShow")["damaged"], true);
}

using GameDataDeathTest = GameDataTest;

// Each statement runs in a child process that must die with the given message, so the fixture's
// store is unchanged afterwards. Kinds are checked strictly where a mix-up could spoil data: a
// flag cannot be counted up, a number cannot be read as text, and SetFlag refuses an Int key even
// though both hold integers.
TEST_F(GameDataDeathTest, KeysOutsideTheTableOrOfTheWrongKindAreProgrammingErrors) {
    EXPECT_DEATH(GameData::GetInt("levle"), "not in the key table");
    EXPECT_DEATH(GameData::IncrementCounter("sound"), "wrong kind");
    EXPECT_DEATH(GameData::GetText("diamond"), "wrong kind");
    EXPECT_DEATH(GameData::SetFlag("level", true), "wrong kind");
}

// Uses no fixture, since GameDataTest would supply a store. Reading must stop the process here and
// not return the default, because a missing store would otherwise look like a new player.
TEST(GameDataNoStoreDeathTest, ASceneWithoutAStoreIsAProgrammingError) {
    Scene scene;
    EXPECT_DEATH(GameData::GetGem(), "no preference store");
}

// The store notes in which batch of writes each key was last saved. Equal batch numbers mean that
// two keys reached storage as one change, so both survive a kill or neither does.
TEST(GameDataChanges, EachChestClaimIsSavedAsOneChange) {
    pl::test::BatchWatchStore watch;
    Scene scene{SceneDef{.store = &watch}};
    GameData::OnClaimLevelChest();
    // Guards the comparison that follows: two keys that were never written could have equal
    // numbers too, so the goal must first be seen in a real batch.
    EXPECT_GT(watch.BatchOf("LevelChestReward"), 0);
    EXPECT_EQ(watch.BatchOf("ClaimLevelChestTime"), watch.BatchOf("LevelChestReward"))
        << "a kill between the goal and the count would pay the chest twice or count it twice";
    GameData::ResetStarChestProgress();
    EXPECT_GT(watch.BatchOf("StarChestProgress"), watch.BatchOf("LevelChestReward")) << "a batch of its own";
    EXPECT_EQ(watch.BatchOf("ClaimStarChestTime"), watch.BatchOf("StarChestProgress"));
}
