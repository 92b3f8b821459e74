#pragma once
// The numbers that make a level: object counts, kinds, times, special levels, the number
// of text kinds and which template list each kind is drawn from. Pure functions, so the
// level controller and the tests share one definition.
#include <array>

namespace pl {

class Random;

namespace LevelRules {

// Largest ball diameter, in world units.
constexpr float MAX_RADIUS = 8.35789966583252f;

constexpr std::array<float, 30> timeArray = {480, 500, 390, 470, 510, 420, 600, 390, 1800, 620,
                                             315, 293, 340, 393, 455, 540, 532, 456, 721, 336,
                                             265, 317, 398, 412, 513, 405, 368, 300, 421, 192};

// Base object count of a level (before the 1.2 factor).
int GetObjectCountByLevel(int level);
// Number of kinds spawned: floor(count * 1.2) in single precision; each kind three times.
int KindCountByLevel(int level);
// Seconds on the clock; only meaningful for level >= 1 (level 0 has no clock).
float GetTimeByLevel(int level);
bool IsButterflyLevel(int level);
bool IsEggLevel(int level);

// How many of the level's kinds are text objects. Draws from `rng` only on the levels
// whose share is random.
int TextCount(int level, Random& rng);

// Which template list kind `i` comes from and at which position of that list.
enum class TemplateList { Egg, Temp, Text, Butterfly, Regular };
struct TemplatePick {
    TemplateList list;
    int position;  // before the remainder by the list's length
};
TemplatePick PickTemplate(int kind, int startIndex, int textCount, bool butterflyLevel, bool eggLevel,
                          bool introducesPack);

// list[x] in the level tables: position x taken modulo the length (truncating division,
// as x is never negative here). Returns -1 for an empty list.
int WrapIndex(int position, int length);

}  // namespace LevelRules
}  // namespace pl
