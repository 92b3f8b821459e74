#pragma once
// The player profile: everything the game remembers between launches, kept in the current
// scene's preference store. Every operation reads or writes its key at the moment it is
// called; there is no cache and no save step, so nothing written can be lost by a crash.
//
// Sections:
//   key table        every key of the profile with its kind and default
//   generic access   for the keys whose behaviour lives with the feature that owns them
//   operations       level, boosters, chests, settings, sign-in
//   remote marker    the one-time flag named by the remote level correction
//   dump             the whole profile, for the driver
//
// Conventions: integers are signed 32-bit; flags are written as 1 or 0 and read as true
// only at exactly 1 (a damaged 2 reads as off). A key never written reads as its default,
// and defaults are never written back. Sums saturate at the 32-bit limits instead of
// wrapping, so an absurd reward can never turn a stock negative.
#include <cstdint>
#include <functional>
#include "platform/JsonFwd.h"
#include <span>
#include <string>
#include <string_view>

namespace pl {

class PreferenceStore;

class GameData {
public:
    enum class Kind { Int, Flag, Text, DateStamp };

    struct KeyInfo {
        std::string_view key;
        Kind kind;
        int32_t defaultInt = 0;         // Int and Flag keys
        std::string_view defaultText;   // Text keys; date stamps have no default (never)
    };

    // ---- key table -----------------------------------------------------------------
    static std::span<const KeyInfo> KeyTable();
    // Null for a name that is not in the table.
    static const KeyInfo* FindKey(std::string_view key);
    static const char* KindName(Kind kind);

    // ---- generic access ------------------------------------------------------------
    // Each asserts that the key is in the table with a matching kind: a typo in a key
    // name is a programming error that would silently start a second counter.
    static int32_t GetInt(std::string_view key);          // Int or Flag keys
    // The setters answer whether the value is saved (see PreferenceStore): the game plays
    // on either way, and the store's failure is told to the player once (SaveProblemNotice).
    static bool SetInt(std::string_view key, int32_t value);
    // Reads (default included), adds, writes; returns the value written.
    static int32_t AddInt(std::string_view key, int32_t amount);
    // AddInt(key, 1) for the counters behind the milestone events; returns the new count.
    static int32_t IncrementCounter(std::string_view key);
    static bool GetFlag(std::string_view key);            // exactly 1
    static bool SetFlag(std::string_view key, bool on);
    static std::string GetText(std::string_view key);     // Text and DateStamp keys
    static bool SetText(std::string_view key, const std::string& value);
    static bool HasKey(std::string_view key);
    // Only "VideoCoinCount" is ever deleted (a new day of video coins).
    static bool DeleteKey(std::string_view key);

    // Runs `writes` as one change of the profile: every write in it is saved, or none is
    // (a won level moves "level" and "startIndex"; a kill between two separate writes
    // would build the next level from the wrong rotation). False when it was not saved.
    static bool Together(const std::function<void()>& writes);
    // Why the profile is not being saved; empty while it is.
    static std::string SaveFailure();

    // ---- level and start index -----------------------------------------------------
    static int32_t GetCurrentLevel();
    static void IncreaseLevel();
    static void ForceUpdateLevel(int32_t level);
    static int32_t GetCurrentStartIndex();
    // A negative amount adds nothing: the start index only grows.
    static void IncreaseStartIndex(int32_t amount);

    // ---- saved level snapshot ------------------------------------------------------
    static bool HasSaveGame();
    static std::string GetGameData();
    // The empty text clears the snapshot.
    static void SaveGame(const std::string& text);

    // ---- coins and boosters --------------------------------------------------------
    static int32_t GetGem();
    static void IncreaseGem(int32_t amount);
    static int32_t GetHint();
    static int32_t GetFreeze();
    static int32_t GetMagnet();
    static int32_t GetTimeBooster();
    static void IncreaseHint(int32_t amount);
    static void IncreaseFreeze(int32_t amount);
    static void IncreaseMagnet(int32_t amount);
    static void IncreaseTimeBooster(int32_t amount);

    // ---- booster tutorials ---------------------------------------------------------
    // The animation is still due only while the stored value is exactly 0.
    static bool ShouldShowHintBoosterAnim();
    static void ShowHintBoosterAnim();
    static bool ShouldShowFreezeBoosterAnim();
    static void ShowFreezeBoosterAnim();
    static bool UsedToUseHint();
    static void SaveUsedToUsedHint();
    static bool UsedToUseFreeze();
    static void SaveUsedTouseFreeze();

    // ---- chests --------------------------------------------------------------------
    static int32_t GetLevelChestRewardNext();
    static void ResetLevelChestProgress();
    // Moves the goal to the next multiple of five above the shown level and counts the
    // claim; returns the claims so far, which the caller reports (TrackChestClaim).
    static int32_t OnClaimLevelChest();
    static int32_t GetStarChestProgress();
    // Never above 1000, the star chest's goal.
    static void IncreaseStarChestProgress(int32_t amount);
    // Empties the star chest and counts the claim; returns the claims so far, which the
    // caller reports (TrackChestClaim).
    static int32_t ResetStarChestProgress();
    static constexpr int32_t kStarChestGoal = 1000;

    // ---- star multiplier counter ---------------------------------------------------
    static int32_t GetStarMultipleCount();
    static void IncreaseStarMultipleCount(int32_t amount);
    static void ResetStarMultipleCount();

    // ---- settings and sign-in ------------------------------------------------------
    static bool GetIsSound();
    static void SetIsSound(bool on);
    static bool GetIsVibrate();
    static void SetIsViBrate(bool on);
    static bool IsLoginedLB();
    static void LoginLB();
    static void NotLoginLB();
    static void FirstSplash();
    // The answer to the tracking pre-prompt: not asked yet (or "not now"), allowed, or
    // asked not to track. Analytics obeys the last at every event.
    enum class TrackingChoice { NotAsked = 0, Allowed = 1, Refused = 2 };
    static TrackingChoice GetTrackingChoice();
    static void SetTrackingChoice(TrackingChoice choice);
    static bool TrackingRefused() { return GetTrackingChoice() == TrackingChoice::Refused; }

    // ---- remote level correction marker --------------------------------------------
    // The marker's name arrives from the remote settings, so it is checked rather than
    // trusted: an empty name or the name of a profile key cannot be a marker (writing 1
    // to "level" or "diamond" would wreck the profile). Such a name reads as already
    // applied, so a correction with a bad marker is never applied, rather than applied
    // again on every start.
    static bool IsRemoteCorrectionApplied(std::string_view flagName);
    // False (logged, nothing written) for a name that cannot be a marker.
    static bool MarkRemoteCorrectionApplied(std::string_view flagName);

    // ---- dump ----------------------------------------------------------------------
    // An array in key-table order: {"key", "kind", "default", "value", "stored"}; a date
    // stamp also carries "utc" (ISO 8601) when it parses, and "damaged": true when not.
    static Json DumpAll();

private:
    static PreferenceStore& Store();
    static const KeyInfo& Require(std::string_view key, Kind a, Kind b);
};

}  // namespace pl
