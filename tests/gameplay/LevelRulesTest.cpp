/*
 * Checks LevelRules as plain functions, with no scene behind them. Expected results stand in rows,
 * and the level or kind of a row goes on the trace so that a failure names it. Where a rule draws
 * random numbers, some levels are held to an exact value and others to a range over many seeds.
 */
#include <gtest/gtest.h>

#include "gameplay/LevelRules.h"
#include "platform/Random.h"

using namespace pl;
using namespace pl::LevelRules;

TEST(LevelRules, ParameterTable) {
    struct Row {
        int level, count, kinds;
        float time;
        bool butterfly, egg;
    };
    const Row rows[] = {
        {1, 10, 12, 480, false, false},  {2, 14, 16, 500, false, false}, {3, 16, 19, 390, false, false},
        {4, 20, 24, 470, false, false},  {5, 18, 21, 510, true, false},  {6, 22, 26, 420, false, false},
        {7, 20, 24, 600, false, false},  {8, 22, 26, 390, false, false}, {9, 25, 30, 1800, false, true},
        {10, 28, 33, 620, false, false}, {11, 30, 36, 315, true, false}, {19, 40, 48, 721, false, true},
        {29, 37, 44, 421, false, true},  {59, 40, 48, 421, false, true}, {31, 30, 36, 480, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        // In each row the kind count is the object count times 1.2, rounded down: level 2 has 14
        // objects, 16.8, so 16 kinds.
        EXPECT_EQ(GetObjectCountByLevel(r.level), r.count);
        EXPECT_EQ(KindCountByLevel(r.level), r.kinds);
        EXPECT_EQ(GetTimeByLevel(r.level), r.time);
        EXPECT_EQ(IsButterflyLevel(r.level), r.butterfly);
        EXPECT_EQ(IsEggLevel(r.level), r.egg);
    }
    EXPECT_EQ(GetObjectCountByLevel(0), 0);
}

TEST(LevelRules, TextCountFixedAndRandomLevels) {
    Random rng(1);
    // The rule works on m, the level plus one. Where C is given, the result is 0.45 of C rounded
    // to nearest: 28 gives 12.6, so 13.
    EXPECT_EQ(TextCount(14, rng), 13);  // m = 15
    EXPECT_EQ(TextCount(24, rng), 13);  // m = 25, C = 28
    EXPECT_EQ(TextCount(49, rng), 17);  // m = 50, C = 37: 16.65
    EXPECT_EQ(TextCount(99, rng), 18);  // m = 100, C = 40
    EXPECT_EQ(TextCount(6, rng), 0) << "m = 7 is below 15";
    EXPECT_EQ(TextCount(13, rng), 0);
    // These levels draw their share between a tenth and three tenths of C, so only the rounded
    // bounds can be checked: 2.8 to 8.4 becomes 3 to 8.
    for (int seed = 0; seed < 200; ++seed) {
        Random r{uint64_t(seed)};
        const int t20 = TextCount(20, r);  // m = 21, C = 28: 2.8 .. 8.4
        EXPECT_GE(t20, 3);
        EXPECT_LE(t20, 8);
        const int t27 = TextCount(27, r);  // m = 28, C = 30: 3 .. 9
        EXPECT_GE(t27, 3);
        EXPECT_LE(t27, 9);
    }
}

TEST(LevelRules, TemplateChoiceTable) {
    using L = TemplateList;
    struct Row {
        int kind, start, text;
        bool butterfly, egg, pack;
        L list;
        int position;
    };
    const Row rows[] = {
        {4, 10, 0, false, true, true, L::Egg, 14},           // eggs win over everything
        {0, 10, 0, true, false, true, L::Temp, 0},           // a pack's 8 kinds come first
        {7, 10, 2, true, false, true, L::Temp, 7},
        {8, 10, 2, true, false, true, L::Text, 18},          // then text kinds
        {10, 10, 2, true, false, true, L::Butterfly, 20},    // then 3 butterflies
        {12, 10, 2, true, false, true, L::Butterfly, 22},
        {13, 10, 2, true, false, true, L::Regular, 15},      // regular: s - 8
        {0, 5, 0, true, false, false, L::Butterfly, 5},      // T = 0: kinds 0..2 butterflies
        {2, 5, 0, true, false, false, L::Butterfly, 7},
        {3, 5, 0, true, false, false, L::Regular, 8},
        {1, 5, 2, false, false, false, L::Text, 6},
        {2, 5, 2, false, false, false, L::Regular, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // The position is start plus kind in the egg, text and butterfly lists, so kind 8 from 10
        // gives 18. The first 8 kinds of a pack use the kind itself, and the regular list after a
        // pack steps back by those 8: 13 + 10 - 8 = 15.
        const TemplatePick p = PickTemplate(r.kind, r.start, r.text, r.butterfly, r.egg, r.pack);
        EXPECT_EQ(p.list, r.list);
        EXPECT_EQ(p.position, r.position);
    }
    // The index wraps by remainder, and an empty list gives -1 instead of a division by zero.
    EXPECT_EQ(WrapIndex(27, 24), 3);
    EXPECT_EQ(WrapIndex(3, 0), -1);
}
