/*
 * Unlocks packs one after another, in the order of packNames, by counting wins. The profile holds
 * the state as three integers: the packs unlocked, the wins since the last unlock and the level of
 * that unlock. CountWinTowardNextPack adds a win and tells whether a pack is due; UnlockPackIfDue
 * tests the same condition, then opens the pack and starts the count again. Both counts are
 * repaired when read, which keeps every index into packNames in range.
 */
#include "gameplay/NewPackController.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "profile/GameData.h"
#include "services/TrackingManager.h"

namespace pl {

namespace {

// Each entry holds the wins its own pack needs and the running total up to it: needs of 3 and 5
// would give unlockWin 3 and 8.
constexpr std::array<NewPackController::PackEntry, NewPackController::kPackCount> BuildPackTable() {
    std::array<NewPackController::PackEntry, NewPackController::kPackCount> table{};
    int32_t wins = 0;
    for (int32_t i = 0; i < NewPackController::kPackCount; ++i) {
        const int32_t needed = NewPackController::LevelsToUnlockPackAfter(i);
        wins += needed;
        table[size_t(i)] = {NewPackController::packNames[size_t(i)], needed, wins};
    }
    return table;
}

constexpr auto kPackTable = BuildPackTable();
// A change to the number of packs or to the wins they need stops the build unless the total stays
// at 400.
static_assert(kPackTable.back().unlockWin == 400, "the last pack opens at the 400th win");

// Can be called only while a scene is current.
Log& SceneLog() { return Scene::Current()->GetLog(); }

}  // namespace

std::span<const NewPackController::PackEntry> NewPackController::PackTable() { return kPackTable; }

// ---- profile state ---------------------------------------------------------------------

int32_t NewPackController::GetTotalPackUnlocked() {
    const int32_t stored = GameData::GetInt(totalPackUnlockKey);
    const int32_t total = std::clamp(stored, int32_t(0), kPackCount);
    if (total != stored) {
        SceneLog().Warning("\"totalPack\" held " + std::to_string(stored) + ", outside 0.." +
                           std::to_string(kPackCount) + "; repaired to " + std::to_string(total));
        // The repaired value is stored, so the next read finds it in range and does not warn
        // again.
        GameData::SetInt(totalPackUnlockKey, total);
    }
    return total;
}

bool NewPackController::HasPackToUnlock() { return GetTotalPackUnlocked() < kPackCount; }

void NewPackController::IncreaseTotalPackUnlocked() {
    const int32_t total = GetTotalPackUnlocked();
    // The total is also the index of the next pack: with 2 unlocked, packNames[2] is the third. At
    // kPackCount that index would lie past the end.
    if (total >= kPackCount) {
        SceneLog().Warning("Every pack is already unlocked; nothing to unlock");
        return;
    }
    SceneLog().Debug(std::string(packNames[size_t(total)]) + " has been unlock");
    GameData::SetInt(totalPackUnlockKey, total + 1);
    // Reads the total again after the write, so the event goes out on the unlock that opens the
    // last pack.
    if (!HasPackToUnlock()) TrackingManager::I().TrackEvent("OutOfPack");
}

int32_t NewPackController::GetLevelProgressUnlockPack() {
    const int32_t stored = GameData::GetInt(levelProgressUnlockPackKey);
    if (stored >= 0) return stored;
    SceneLog().Warning("\"levelProgressUnlockPack\" held " + std::to_string(stored) + "; repaired to 0");
    GameData::SetInt(levelProgressUnlockPackKey, 0);
    return 0;
}

void NewPackController::IncreaseLevelProgressUnlockPack() {
    GetLevelProgressUnlockPack();  // repairs a negative count before adding to it
    GameData::AddInt(levelProgressUnlockPackKey, 1);
}

void NewPackController::ResetLevelProgressUnlockPack() { GameData::SetInt(levelProgressUnlockPackKey, 0); }

int32_t NewPackController::LevelsToUnlockNewPack() { return LevelsToUnlockPackAfter(GetTotalPackUnlocked()); }

void NewPackController::OnPackUnlock(int32_t level) { GameData::SetInt(nearestLevelUnlockPackKey, level); }

int32_t NewPackController::GetNearestLevelUnlockPack() { return GameData::GetInt(nearestLevelUnlockPackKey); }

// True for the unlock level and the three after it: with an unlock at level 10, levels 10 to 13
// need the pack's objects and 14 does not. Levels below 10 pass as well.
bool NewPackController::NeedPackObjectInLevel(int32_t level) {
    // In 64 bits: the stored level is profile data and may be anything, and a 32-bit
    // difference against a value near the limits would overflow.
    return int64_t(level) - int64_t(GetNearestLevelUnlockPack()) < 4;
}

std::span<const std::string_view> NewPackController::UnlockedPackNames() {
    // The clamped total keeps first() within the array; at 0 the span is empty.
    return std::span<const std::string_view>(packNames).first(size_t(GetTotalPackUnlocked()));
}

std::optional<std::string_view> NewPackController::NewestUnlockedPack() {
    const int32_t total = GetTotalPackUnlocked();
    if (total <= 0) return std::nullopt;
    return packNames[size_t(total - 1)];
}

// ---- win and unlock --------------------------------------------------------------------

bool NewPackController::CountWinTowardNextPack() {
    // Once every pack is open, wins are no longer counted.
    if (!HasPackToUnlock()) return false;
    IncreaseLevelProgressUnlockPack();
    // At or above, not equal: a pack that was due but not yet opened stays due when further wins
    // raise the count.
    return GetLevelProgressUnlockPack() >= LevelsToUnlockNewPack();
}

std::optional<std::string_view> NewPackController::UnlockPackIfDue(int32_t levelJustWon,
                                                                   const PackUnlockedHook& onUnlocked) {
    if (!HasPackToUnlock()) return std::nullopt;
    if (GetLevelProgressUnlockPack() < LevelsToUnlockNewPack()) return std::nullopt;
    // The name is read after the total has risen, so NewestUnlockedPack returns the pack opened
    // here.
    ResetLevelProgressUnlockPack();
    IncreaseTotalPackUnlocked();
    OnPackUnlock(levelJustWon);
    const std::optional<std::string_view> name = NewestUnlockedPack();
    // The hook runs last and finds all three profile values already updated.
    if (name && onUnlocked) onUnlocked(*name);
    return name;
}

// ---- progress bar ----------------------------------------------------------------------

NewPackController::ProgressStep NewPackController::ProgressOfLastWin() {
    const int32_t p = GetLevelProgressUnlockPack();
    if (p <= 0) return {};
    const float n = float(LevelsToUnlockNewPack());
    // A count beyond the need is held at a full bar: 6 wins of 5 give 1.0 and 1.0.
    return {std::clamp(float(p - 1) / n, 0.0f, 1.0f), std::clamp(float(p) / n, 0.0f, 1.0f)};
}

// The sign stands before the number: 0.6 gives %60.
std::string NewPackController::PercentText(float fraction) {
    const double scaled = 100.0 * double(fraction);
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    // Halves go to the even neighbour, so 12.5 reads 12 and 13.5 reads 14.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return "%" + std::to_string(int64_t(whole));
}

}  // namespace pl
