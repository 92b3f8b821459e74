/*
 * Turns a level number into its contents through small tables and remainders. The object count,
 * the text share and the special levels test level + 1, while the clock table is entered with
 * level - 1. The object count feeds both the number of kinds and the number of text kinds.
 * PickTemplate then gives each kind a list and a raw position, which WrapIndex brings into the
 * range of that list.
 */
#include "gameplay/LevelRules.h"

#include <cmath>

#include "platform/Random.h"

namespace pl::LevelRules {

int GetObjectCountByLevel(int level) {
    static constexpr int kFirst[10] = {0, 10, 14, 16, 20, 18, 22, 20, 22, 25};
    if (level >= 0 && level <= 9) return kFirst[level];
    const int m = level + 1;
    // The widest step is tested first, as a multiple of 20 is also one of 10 and 2: level 19 gives
    // 40, level 29 gives 37 and level 11 gives 30.
    if (m % 20 == 0) return 40;
    if (m % 10 == 0) return 37;
    if (m % 2 == 0) return 30;
    return 28;
}

int KindCountByLevel(int level) {
    // Single precision on purpose: 10 * 1.2f is a hair above 12, 14 * 1.2f below 16.8.
    const float kinds = float(GetObjectCountByLevel(level)) * 1.2f;
    return int(std::floor(kinds));
}

float GetTimeByLevel(int level) {
    // Level 1 reads entry 0, and so does level 31.
    int i = (level - 1) % 30;
    if (i < 0) i += 30;  // level 0 never asks; keep the lookup in range all the same
    return timeArray[size_t(i)];
}

bool IsButterflyLevel(int level) {
    const int m = level + 1;
    // Multiples of 10 belong to the egg levels, so level 29 (m = 30) is an egg level and not a
    // butterfly level.
    return m % 6 == 0 && m % 10 != 0;
}

bool IsEggLevel(int level) { return (level + 1) % 10 == 0; }

static int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

int TextCount(int level, Random& rng) {
    const int m = level + 1;
    const int c = GetObjectCountByLevel(level);
    // The fixed share is tested first: m = 175 divides by both 25 and 7, takes 0.45 and draws
    // nothing from rng.
    if (m == 15 || (m >= 15 && m % 25 == 0)) return RoundHalfEven(float(c) * 0.45f);
    if (m >= 15 && m % 7 == 0) return RoundHalfEven(rng.Range(0.1f, 0.3f) * float(c));
    return 0;
}

TemplatePick PickTemplate(int i, int startIndex, int textCount, bool butterflyLevel, bool eggLevel,
                          bool introducesPack) {
    const int s = startIndex + i;
    const int b = butterflyLevel ? 3 : 0;
    if (eggLevel) return {TemplateList::Egg, s};
    if (introducesPack) {
        if (i <= 7) return {TemplateList::Temp, i};
        const int j = i - 8;
        if (j < textCount) return {TemplateList::Text, s};
        if (j < textCount + b) return {TemplateList::Butterfly, s};
        // The 8 kinds from the Temp list use up no place in the rotation: with no text or
        // butterfly kinds, kind 8 takes position startIndex.
        return {TemplateList::Regular, s - 8};
    }
    if (i < textCount) return {TemplateList::Text, s};
    if (i < textCount + b) return {TemplateList::Butterfly, s};
    return {TemplateList::Regular, s};
}

int WrapIndex(int position, int length) {
    if (length <= 0) return -1;
    int r = position % length;
    if (r < 0) r += length;
    return r;
}

}  // namespace pl::LevelRules
