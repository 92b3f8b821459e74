#pragma once
// The object packs: which themed packs of eight templates exist, in what order they join
// the game, and how won levels count toward the next one. All of it lives in the profile
// ("totalPack", "levelProgressUnlockPack", "NearestLevelUnlockPack"), so the operations are
// class-level and the scene object carries no state; it exists so that the pack pop-ups
// find the controller the way they find every other manager.
//
// Sections:
//   pack list       the 31 packs in unlock order and the wins each one needs
//   profile state   unlocked count, progress toward the next pack, the newest unlock level
//   win and unlock  the step of the after-win router and the unlock of the pack pop-up
//   progress bar    fractions and percent text shared by the clear and pack pop-ups
//
// A pack unlocked at the win of level L is "new" in levels L + 1 to L + 3: those levels
// must show its objects (NeedPackObjectInLevel); from L + 4 on it is part of the general
// rotation. The level controller keeps the templates; this class only answers the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Singleton.h"

namespace pl {

class NewPackController : public SingletonMono<NewPackController> {
public:
    // ---- pack list ---------------------------------------------------------------------
    static constexpr const char* totalPackUnlockKey = "totalPack";
    static constexpr const char* levelProgressUnlockPackKey = "levelProgressUnlockPack";
    static constexpr const char* nearestLevelUnlockPackKey = "NearestLevelUnlockPack";
    static constexpr int32_t kPackCount = 31;

    // Unlock order. Each name is also the resource folder of the pack's templates. The gap
    // from 05 to 12 and "Pack24" before "Pack23" are the content's order, not typos.
    static constexpr std::array<std::string_view, kPackCount> packNames = {
        "Pack01", "Pack02", "Pack03", "Pack04", "Pack13", "Pack14", "Pack15", "Pack16",
        "Pack17", "Pack18", "Pack19", "Pack20", "Pack21", "Pack22", "Pack24", "Pack23",
        "Pack25", "Pack26", "Pack27", "Pack28", "Pack29", "Pack30", "Pack31", "Pack32",
        "Pack33", "Pack34", "Pack35", "Pack36", "Pack37", "Pack38", "Pack39",
    };

    // Wins needed for the next pack once `unlocked` packs are open: the first packs come
    // quickly so a new player sees the collection grow, later ones every 10, then 20 wins.
    static constexpr int32_t LevelsToUnlockPackAfter(int32_t unlocked) {
        if (unlocked <= 0) return 2;
        if (unlocked == 1) return 3;
        if (unlocked == 2) return 5;
        if (unlocked < 20) return 10;
        return 20;
    }

    struct PackEntry {
        std::string_view name;
        int32_t levelsNeeded;  // wins counted after the previous unlock
        int32_t unlockWin;     // total wins of a player who never skipped a level
    };
    static std::span<const PackEntry> PackTable();

    // ---- profile state -----------------------------------------------------------------
    // "totalPack", read back into 0..31: a damaged value is logged and rewritten, since a
    // count past the list would name a pack that does not exist.
    static int32_t GetTotalPackUnlocked();
    static bool HasPackToUnlock();
    // Opens the next pack: logs "<name> has been unlock", counts it and sends "OutOfPack"
    // with the last one. With every pack open it logs a warning and changes nothing, so the
    // count never passes the list and "OutOfPack" goes out once.
    static void IncreaseTotalPackUnlocked();

    // "levelProgressUnlockPack"; a negative stored value reads (and is rewritten) as 0.
    static int32_t GetLevelProgressUnlockPack();
    static void IncreaseLevelProgressUnlockPack();
    static void ResetLevelProgressUnlockPack();
    // Wins the next pack needs, for the packs unlocked now.
    static int32_t LevelsToUnlockNewPack();

    static void OnPackUnlock(int32_t level);
    static int32_t GetNearestLevelUnlockPack();
    // True when `level` minus the level whose win unlocked the newest pack is below 4.
    // Before the first unlock the default (-10) keeps it false for every level the player
    // can reach.
    static bool NeedPackObjectInLevel(int32_t level);

    // The packs open now, in unlock order, and the newest of them (none before the first).
    static std::span<const std::string_view> UnlockedPackNames();
    static std::optional<std::string_view> NewestUnlockedPack();

    // ---- win and unlock ----------------------------------------------------------------
    // The pack step of the after-win router: while a pack remains, the win counts one step;
    // true when the progress has reached what the next pack needs, i.e. the pack-progress
    // pop-up opens instead of "Clear". With every pack open nothing is written.
    static bool CountWinTowardNextPack();

    // Called with the name of a pack that has just been unlocked, so that the level
    // controller makes its templates the newest ones (its UpDateTempPrefabs).
    using PackUnlockedHook = std::function<void(std::string_view packName)>;
    // The unlock that the pack-progress pop-up performs when it opens: if the progress has
    // reached what the next pack needs, the progress is reset, the pack counted, the level
    // just won recorded as the newest unlock and `onUnlocked` told the pack's name, which
    // is also returned. Otherwise (not yet due, or no pack left) nothing changes.
    // Read ProgressOfLastWin() before calling: the unlock resets the progress it shows.
    static std::optional<std::string_view> UnlockPackIfDue(int32_t levelJustWon,
                                                           const PackUnlockedHook& onUnlocked);

    // ---- progress bar ------------------------------------------------------------------
    // The bar before and after the last counted win, (p - 1) / n and p / n, kept in 0..1.
    // With no progress (just reset by an unlock) both are 0.
    struct ProgressStep {
        float from = 0;
        float to = 0;
    };
    static ProgressStep ProgressOfLastWin();
    // "%" then 100 x fraction rounded to the nearest integer, halves to even ("%40").
    static std::string PercentText(float fraction);
};

}  // namespace pl
