/*
 * Plays wins against the pack unlock rules and checks what they leave in the stored profile. A win
 * is first counted by CountWinTowardNextPack; when that reports the pack as due, UnlockPackIfDue
 * performs the unlock, so the two are called in that order. Their shared state is three GameData
 * keys: the number of packs unlocked, the wins since the last unlock and the level of that unlock.
 * Tests either reach a state by winning levels or write the keys directly to set up a late or
 * damaged profile.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "gameplay/NewPackController.h"
#include "services/AnalyticsEventLog.h"

using namespace pl;

namespace {

using NPC = NewPackController;

struct NewPackTest : testing::Test {
    MemoryPreferenceStore store;
    // The scene holds a pointer to the store, so the store is declared first and outlives it.
    Scene scene{SceneDef{.store = &store}};
    AnalyticsEventLog& events() { return scene.PlainSingleton<AnalyticsEventLog>(); }

    // What the win sequence and the pack pop-up do together after one won level: count the
    // win and, when the pack-progress pop-up would open, perform its unlock.
    std::optional<std::string_view> Win(int32_t level, std::vector<std::string>* unlocked = nullptr) {
        // Nothing means the win was counted but no pack is due, or that the list is finished; the
        // caller can't tell the two apart from this result.
        if (!NPC::CountWinTowardNextPack()) return std::nullopt;
        return NPC::UnlockPackIfDue(level, [&](std::string_view name) {
            if (unlocked) unlocked->emplace_back(name);
        });
    }
};

// The last two numbers follow from the needs. unlockWin is the running sum, so Pack03 comes at 2 +
// 3 + 5 = 10 wins, and levelJustWon is one less because levels count from 0. The names don't run
// in number order: Pack13 follows Pack04, and Pack24 comes before Pack23.
struct PackRow {
    const char* name;
    int32_t needs;
    int32_t unlockWin;
    int32_t levelJustWon;
};

// The unlock order as the game's content plans it, for a player who started at level 0.
const PackRow kPlannedPacks[] = {
    {"Pack01", 2, 2, 1},       {"Pack02", 3, 5, 4},       {"Pack03", 5, 10, 9},      {"Pack04", 10, 20, 19},
    {"Pack13", 10, 30, 29},    {"Pack14", 10, 40, 39},    {"Pack15", 10, 50, 49},    {"Pack16", 10, 60, 59},
    {"Pack17", 10, 70, 69},    {"Pack18", 10, 80, 79},    {"Pack19", 10, 90, 89},    {"Pack20", 10, 100, 99},
    {"Pack21", 10, 110, 109},  {"Pack22", 10, 120, 119},  {"Pack24", 10, 130, 129},  {"Pack23", 10, 140, 139},
    {"Pack25", 10, 150, 149},  {"Pack26", 10, 160, 159},  {"Pack27", 10, 170, 169},  {"Pack28", 10, 180, 179},
    {"Pack29", 20, 200, 199},  {"Pack30", 20, 220, 219},  {"Pack31", 20, 240, 239},  {"Pack32", 20, 260, 259},
    {"Pack33", 20, 280, 279},  {"Pack34", 20, 300, 299},  {"Pack35", 20, 320, 319},  {"Pack36", 20, 340, 339},
    {"Pack37", 20, 360, 359},  {"Pack38", 20, 380, 379},  {"Pack39", 20, 400, 399},
};

}  // namespace

TEST(NewPackTable, MatchesThePlannedUnlockOrder) {
    // Both sizes are asserted first because the loop below uses one index for all the tables.
    ASSERT_EQ(std::size(kPlannedPacks), size_t(NPC::kPackCount));
    ASSERT_EQ(NPC::PackTable().size(), size_t(NPC::kPackCount));
    for (size_t i = 0; i < std::size(kPlannedPacks); ++i) {
        const PackRow& want = kPlannedPacks[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(NPC::packNames[i], want.name);
        EXPECT_EQ(NPC::PackTable()[i].name, want.name);
        EXPECT_EQ(NPC::PackTable()[i].levelsNeeded, want.needs);
        EXPECT_EQ(NPC::PackTable()[i].unlockWin, want.unlockWin);
    }
}

TEST_F(NewPackTest, LevelsToUnlockNewPackFollowsTheUnlockedCount) {
    const struct {
        int32_t totalPack;
        int32_t needs;
    } cases[] = {{0, 2}, {1, 3}, {2, 5}, {3, 10}, {10, 10}, {19, 10}, {20, 20}, {30, 20}, {31, 20}};
    for (const auto& c : cases) {
        // The number of unlocked packs is also the index of the next one in the table: with 3
        // unlocked the next is Pack04, which needs 10. At 31 there is no next pack, and the need
        // stays at the last entry's 20.
        GameData::SetInt("totalPack", c.totalPack);
        EXPECT_EQ(NPC::LevelsToUnlockNewPack(), c.needs) << "totalPack " << c.totalPack;
        EXPECT_EQ(NPC::HasPackToUnlock(), c.totalPack < 31) << "totalPack " << c.totalPack;
    }
}

TEST_F(NewPackTest, FirstTwoWinsOfAFreshProfileUnlockPack01) {
    EXPECT_FALSE(NPC::NewestUnlockedPack());
    EXPECT_TRUE(NPC::UnlockedPackNames().empty());

    EXPECT_FALSE(NPC::CountWinTowardNextPack()) << "win of level 0: 1 of 2, \"Clear\" opens";
    EXPECT_EQ(NPC::GetLevelProgressUnlockPack(), 1);
    // The bar runs from the progress before the last win to the progress after it, both divided by
    // what the pack needs: 0 of 2 to 1 of 2 here.
    auto bar = NPC::ProgressOfLastWin();
    EXPECT_EQ(NPC::PercentText(bar.from), "%0");
    EXPECT_EQ(NPC::PercentText(bar.to), "%50");
    // An unlock that isn't due returns before touching any key, and no callback has to be given.
    EXPECT_FALSE(NPC::UnlockPackIfDue(0, nullptr)) << "not due yet: nothing may change";
    EXPECT_EQ(NPC::GetLevelProgressUnlockPack(), 1);
    EXPECT_EQ(NPC::GetTotalPackUnlocked(), 0);

    EXPECT_TRUE(NPC::CountWinTowardNextPack()) << "win of level 1: 2 of 2, the pack pop-up opens";
    bar = NPC::ProgressOfLastWin();
    EXPECT_FLOAT_EQ(bar.from, 0.5f);
    EXPECT_FLOAT_EQ(bar.to, 1.0f);
    EXPECT_EQ(NPC::PercentText(bar.to), "%100");

    LogCapture log(scene.GetLog());
    std::vector<std::string> hooked;
    const auto name = NPC::UnlockPackIfDue(1, [&](std::string_view n) { hooked.emplace_back(n); });
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Pack01");
    EXPECT_EQ(hooked, std::vector<std::string>{"Pack01"}) << "the level controller learns the new pack";
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Pack01 has been unlock"));
    // An unlock moves all three keys together: one more pack, progress back to 0 and the level
    // just won. Leaving the progress at 2 would make the next pack come early.
    EXPECT_EQ(GameData::GetInt("totalPack"), 1);
    EXPECT_EQ(GameData::GetInt("levelProgressUnlockPack"), 0);
    EXPECT_EQ(GameData::GetInt("NearestLevelUnlockPack"), 1);
    EXPECT_EQ(NPC::NewestUnlockedPack(), "Pack01");
    EXPECT_EQ(NPC::LevelsToUnlockNewPack(), 3);
    bar = NPC::ProgressOfLastWin();
    EXPECT_EQ(bar.from, 0.0f) << "the clear pop-up right after an unlock shows an empty bar";
    EXPECT_EQ(bar.to, 0.0f);
    EXPECT_EQ(events().Count(AnalyticsEventLog::kApp, "OutOfPack"), 0);
}

TEST_F(NewPackTest, EveryPackUnlocksAtItsPlannedWinAndTheListEndsOnce) {
    std::vector<std::string> hooked;
    std::vector<int32_t> unlockLevels;
    for (int32_t level = 0; level < 400; ++level) {
        if (auto name = Win(level, &hooked)) {
            unlockLevels.push_back(level);
            EXPECT_EQ(NPC::GetNearestLevelUnlockPack(), level);
        }
    }
    // Asserted before the loop, which indexes unlockLevels by planned row.
    ASSERT_EQ(unlockLevels.size(), size_t(NPC::kPackCount));
    for (size_t i = 0; i < std::size(kPlannedPacks); ++i) {
        EXPECT_EQ(hooked[i], kPlannedPacks[i].name);
        EXPECT_EQ(unlockLevels[i], kPlannedPacks[i].levelJustWon) << kPlannedPacks[i].name;
    }
    EXPECT_FALSE(NPC::HasPackToUnlock());
    EXPECT_EQ(NPC::NewestUnlockedPack(), "Pack39");
    EXPECT_EQ(NPC::UnlockedPackNames().size(), 31u);
    EXPECT_EQ(events().Count(AnalyticsEventLog::kApp, "OutOfPack"), 1) << "sent with the 31st unlock";
    EXPECT_EQ(events().Count(AnalyticsEventLog::kSocial, "OutOfPack"), 1);

    // Wins after the last pack change no pack key, and a stray unlock changes nothing.
    for (int32_t level = 400; level < 430; ++level) EXPECT_FALSE(Win(level, &hooked));
    // With the full list unlocked this must not push the count to 32, nor reset the unlock level,
    // which stays at 399.
    NPC::IncreaseTotalPackUnlocked();
    EXPECT_EQ(GameData::GetInt("totalPack"), 31);
    EXPECT_EQ(GameData::GetInt("levelProgressUnlockPack"), 0);
    EXPECT_EQ(GameData::GetInt("NearestLevelUnlockPack"), 399);
    EXPECT_EQ(hooked.size(), 31u);
    EXPECT_EQ(events().Count(AnalyticsEventLog::kApp, "OutOfPack"), 1) << "never a second time";
}

TEST_F(NewPackTest, NewPackObjectsAreNeededInTheThreeLevelsAfterTheUnlock) {
    for (int32_t level : {0, 1, 2, 5, 100}) {
        EXPECT_FALSE(NPC::NeedPackObjectInLevel(level)) << "no pack unlocked yet, level " << level;
    }
    // The win of level 0 only counts 1 of 2; the next one unlocks, so the stored level is 1 and
    // the new objects are due up to level 1 + 3 = 4.
    Win(0);
    ASSERT_TRUE(Win(1)) << "Pack01 at the win of level 1";
    const struct {
        int32_t level;
        bool needed;
    } cases[] = {{2, true}, {3, true}, {4, true}, {5, false}, {6, false}, {40, false}};
    for (const auto& c : cases) EXPECT_EQ(NPC::NeedPackObjectInLevel(c.level), c.needed) << "level " << c.level;
}

TEST_F(NewPackTest, NeedPackObjectInLevelSurvivesExtremeStoredLevels) {
    // In 32 bits INT_MAX - INT_MIN would come out as -1, which looks like a level within reach of
    // the unlock. totalPack isn't set in this test, so the answer rests on the stored level and
    // not on the pack count.
    GameData::SetInt("NearestLevelUnlockPack", INT_MIN);
    EXPECT_FALSE(NPC::NeedPackObjectInLevel(INT_MAX)) << "the difference must not wrap around";
    GameData::SetInt("NearestLevelUnlockPack", INT_MAX);
    // Only the upper side is bounded: a level far before the stored one still counts as needing
    // the objects.
    EXPECT_TRUE(NPC::NeedPackObjectInLevel(INT_MIN));
}

TEST_F(NewPackTest, DamagedPackCountsAreRepairedInsteadOfIndexingPastTheList) {
    LogCapture log(scene.GetLog());
    GameData::SetInt("totalPack", 45);
    // Reading the count is what repairs it: 45 is clamped to 31 and written back, so later readers
    // get a valid index.
    EXPECT_EQ(NPC::GetTotalPackUnlocked(), 31);
    EXPECT_EQ(GameData::GetInt("totalPack"), 31) << "rewritten";
    EXPECT_EQ(NPC::NewestUnlockedPack(), "Pack39");
    EXPECT_FALSE(NPC::CountWinTowardNextPack());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "totalPack"));

    // The lower end is clamped too, so the profile is back at no packs and the next one needs 2
    // wins again.
    GameData::SetInt("totalPack", -3);
    EXPECT_EQ(NPC::GetTotalPackUnlocked(), 0);
    EXPECT_FALSE(NPC::NewestUnlockedPack());
    EXPECT_EQ(NPC::LevelsToUnlockNewPack(), 2);

    GameData::SetInt("levelProgressUnlockPack", -5);
    EXPECT_EQ(NPC::ProgressOfLastWin().to, 0.0f);
    // Negative progress is taken as 0, so this win makes 1 of 2 and nothing is due yet.
    EXPECT_FALSE(NPC::CountWinTowardNextPack());
    EXPECT_EQ(GameData::GetInt("levelProgressUnlockPack"), 1) << "counted from 0, not from -5";

    // Progress past what the pack needs unlocks at the next win and never overfills the bar.
    GameData::SetInt("levelProgressUnlockPack", 7);
    // The win makes 8 of 2. The bar is capped, so 7 / 2 shows as 1.0, and the unlock gives one
    // pack and drops the surplus instead of carrying it to the next.
    EXPECT_TRUE(NPC::CountWinTowardNextPack());
    EXPECT_EQ(NPC::ProgressOfLastWin().from, 1.0f);
    EXPECT_EQ(NPC::UnlockPackIfDue(5, nullptr), "Pack01");
    EXPECT_EQ(GameData::GetInt("levelProgressUnlockPack"), 0);
}

TEST_F(NewPackTest, UnlockedPackNamesAreThePrefixOfTheList) {
    GameData::SetInt("totalPack", 5);
    const auto names = NPC::UnlockedPackNames();
    // Compared in order as well as by content, since the newest pack is the last name of this
    // prefix.
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"Pack01", "Pack02", "Pack03", "Pack04", "Pack13"}));
    EXPECT_EQ(NPC::NewestUnlockedPack(), "Pack13");
}

TEST(NewPackPercent, NearestIntegerWithHalvesToEven) {
    const struct {
        float fraction;
        const char* text;
    } cases[] = {{0.0f, "%0"},    {0.2f, "%20"},   {0.3f, "%30"},    {1.0f / 3.0f, "%33"}, {0.125f, "%12"},
                 {0.375f, "%38"}, {0.404f, "%40"}, {0.999f, "%100"}, {1.0f, "%100"}};
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38. The sign stands before the number.
    for (const auto& c : cases) EXPECT_EQ(NPC::PercentText(c.fraction), c.text) << c.fraction;
}
