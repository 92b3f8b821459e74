/*
 * Gives typed access to the saved profile through one key table, which sets the kind and the
 * fresh-install default of its entries. The typed calls check their key in Require and then go to
 * the current scene's PreferenceStore; the named getters and setters are thin wrappers over them.
 * No value is cached here, so a read asks the store again. Writes that belong together run as one
 * batch through Together. Remote correction markers go round the table, because their names must
 * not be in it, and DumpAll walks the table to report what is stored.
 */
#include "profile/GameData.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "platform/Assert.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/WallClock.h"
#include "profile/DateStamp.h"

namespace pl {

namespace {

using K = GameData::Kind;

// Every key any feature reads or writes. Defaults here are the fresh-install profile.
constexpr std::array kKeys = {
    GameData::KeyInfo{"level", K::Int, 0},
    GameData::KeyInfo{"startIndex", K::Int, 0},
    GameData::KeyInfo{"gameData", K::Text, 0, ""},
    GameData::KeyInfo{"diamond", K::Int, 0},
    GameData::KeyInfo{"hint", K::Int, 5},
    GameData::KeyInfo{"freeze", K::Int, 5},
    GameData::KeyInfo{"magnet", K::Int, 3},
    GameData::KeyInfo{"timeBooster", K::Int, 3},
    GameData::KeyInfo{"magnetActive", K::Flag, 0},
    GameData::KeyInfo{"timeActive", K::Flag, 0},
    GameData::KeyInfo{"HintBoosterAnim", K::Flag, 0},
    GameData::KeyInfo{"FreezeBoosterAnim", K::Flag, 0},
    GameData::KeyInfo{"usedHint", K::Flag, 0},
    GameData::KeyInfo{"usedFreeze", K::Flag, 0},
    GameData::KeyInfo{"LevelChestReward", K::Int, 1},
    GameData::KeyInfo{"ClaimLevelChestTime", K::Int, 0},
    GameData::KeyInfo{"StarChestProgress", K::Int, 0},
    GameData::KeyInfo{"ClaimStarChestTime", K::Int, 0},
    GameData::KeyInfo{"StarMultipleCount", K::Int, 3},
    GameData::KeyInfo{"starVideo3Count", K::Int, 0},
    GameData::KeyInfo{"totalPack", K::Int, 0},
    GameData::KeyInfo{"levelProgressUnlockPack", K::Int, 0},
    GameData::KeyInfo{"NearestLevelUnlockPack", K::Int, -10},
    GameData::KeyInfo{"VideoCoinCount", K::Int, 0},
    GameData::KeyInfo{"TimeUpCount", K::Int, 0},
    GameData::KeyInfo{"ContinueCount", K::Int, 0},
    GameData::KeyInfo{"useFreezeCount", K::Int, 0},
    GameData::KeyInfo{"sound", K::Flag, 1},
    GameData::KeyInfo{"vibrate", K::Flag, 1},
    GameData::KeyInfo{"rate", K::Flag, 0},
    GameData::KeyInfo{"isLoginLB", K::Flag, 0},
    GameData::KeyInfo{"firstSplash", K::Flag, 1},
    GameData::KeyInfo{"ShowATT", K::Flag, 0},
    GameData::KeyInfo{"RewardAdView", K::Int, 0},
    GameData::KeyInfo{"AdClicks", K::Int, 0},
    GameData::KeyInfo{"ltv_d1", K::Flag, 0},
    GameData::KeyInfo{"ltv_d3", K::Flag, 0},
    GameData::KeyInfo{"ltv_d7", K::Flag, 0},
    GameData::KeyInfo{"dailyFree", K::DateStamp},
    GameData::KeyInfo{"VideoCoin", K::DateStamp},
    GameData::KeyInfo{"FreeCoin", K::DateStamp},
    GameData::KeyInfo{"RateShow", K::DateStamp},
    // The anonymous account of this install (LocalAnonymousSignIn). Listed so that a
    // remote correction can never take it for its marker and overwrite it.
    GameData::KeyInfo{"anonymousUserId", K::Text, 0, ""},
    // The answer to the tracking pre-prompt (TrackingChoice), which analytics obeys, and
    // this install's advertising identifier (AdvertisingId).
    GameData::KeyInfo{"TrackingChoice", K::Int, 0},
    GameData::KeyInfo{"advertisingId", K::Text, 0, ""},
};


int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits, where two 32-bit values cannot overflow, then clamped: 2147483647 + 1
    // stays 2147483647 instead of wrapping to a negative count.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string Key(std::string_view key) { return std::string(key); }

Log& SceneLog() { return Scene::Current()->GetLog(); }

}  // namespace

// ---- key table ---------------------------------------------------------------------

std::span<const GameData::KeyInfo> GameData::KeyTable() { return kKeys; }

// Matches the exact spelling, upper and lower case included. The pointer leads into the constant
// table, so it stays valid; null means an unknown key, which the correction markers use as the
// test that a name is free.
const GameData::KeyInfo* GameData::FindKey(std::string_view key) {
    for (const KeyInfo& info : kKeys) {
        if (info.key == key) return &info;
    }
    return nullptr;
}

// These words end up in the "kind" field of DumpAll, so changing one changes the dump's format.
const char* GameData::KindName(Kind kind) {
    switch (kind) {
        case Kind::Int: return "int";
        case Kind::Flag: return "flag";
        case Kind::Text: return "text";
        case Kind::DateStamp: return "date";
    }
    return "?";
}

// Looked up at each call rather than kept, so after a change of the current scene the next access
// goes to the new scene's store. Both a scene and its store must exist before the profile is used.
PreferenceStore& GameData::Store() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene with a preference store first.");
    PreferenceStore* store = scene->Store();
    PL_ASSERT(store != nullptr && "The scene has no preference store. Pass SceneDef{.store = &store}.");
    return *store;
}

// Accepts a key of either kind; a caller that allows just one kind passes it twice. The returned
// entry carries the default for the read.
const GameData::KeyInfo& GameData::Require(std::string_view key, Kind a, Kind b) {
    const KeyInfo* info = FindKey(key);
    if (info == nullptr || (info->kind != a && info->kind != b)) {
        // Printed before the assertion because the assertion's text is fixed and cannot name the
        // key. The length is passed along since a string_view need not end in a null character.
        std::fprintf(stderr, "profile key \"%.*s\": %s\n", int(key.size()), key.data(),
                     info ? "used with the wrong kind" : "not in the key table");
        PL_ASSERT(false && "Use a key of GameData's key table with its own kind, or add the key to the table.");
    }
    return *info;
}

// ---- generic access ----------------------------------------------------------------

int32_t GameData::GetInt(std::string_view key) {
    // The default comes from the table, so "hint" reads as 5 until something is stored. Flags are
    // accepted too, being stored as integers.
    const KeyInfo& info = Require(key, Kind::Int, Kind::Flag);
    return Store().GetInt(Key(key), info.defaultInt);
}

bool GameData::SetInt(std::string_view key, int32_t value) {
    // Checks the key's kind but not the value: a flag key takes any number here, and GetFlag then
    // reads just 1 as set.
    Require(key, Kind::Int, Kind::Flag);
    return Store().SetInt(Key(key), value);
}

int32_t GameData::AddInt(std::string_view key, int32_t amount) {
    // The sum stops at the 32-bit limits, not at zero, so a negative amount takes away and may
    // lead below zero.
    const int32_t value = SaturatingAdd(GetInt(key), amount);
    SetInt(key, value);
    return value;
}

int32_t GameData::IncrementCounter(std::string_view key) {
    // Stricter than AddInt, which would also accept a flag; a flag counted up to 2 would read as
    // off.
    Require(key, Kind::Int, Kind::Int);
    return AddInt(key, 1);
}

bool GameData::GetFlag(std::string_view key) {
    // GetInt alone would let a plain integer key through, so the kind is narrowed first.
    Require(key, Kind::Flag, Kind::Flag);
    return GetInt(key) == 1;
}

bool GameData::SetFlag(std::string_view key, bool on) {
    Require(key, Kind::Flag, Kind::Flag);
    return SetInt(key, on ? 1 : 0);
}

std::string GameData::GetText(std::string_view key) {
    // Date stamps are stored as text, so they share this path; the text comes back as it was
    // stored, without being parsed.
    const KeyInfo& info = Require(key, Kind::Text, Kind::DateStamp);
    return Store().GetString(Key(key), std::string(info.defaultText));
}

bool GameData::SetText(std::string_view key, const std::string& value) {
    Require(key, Kind::Text, Kind::DateStamp);
    return Store().SetString(Key(key), value);
}

bool GameData::HasKey(std::string_view key) {
    // A key of any kind will do here, so the table is searched directly instead of through
    // Require.
    PL_ASSERT(FindKey(key) != nullptr && "Use a key of GameData's key table, or add the key to the table.");
    return Store().HasKey(Key(key));
}

bool GameData::DeleteKey(std::string_view key) {
    PL_ASSERT(FindKey(key) != nullptr && "Use a key of GameData's key table, or add the key to the table.");
    return Store().DeleteKey(Key(key));
}

// Runs `writes` between opening and committing a batch and returns the result of the commit. The
// function has finished by the time this returns, so callers can let it fill their local variables
// by reference.
bool GameData::Together(const std::function<void()>& writes) {
    PreferenceStore& store = Store();
    store.BeginBatch();
    writes();
    return store.CommitBatch();
}

std::string GameData::SaveFailure() { return Store().Failure(); }

// ---- level and start index ---------------------------------------------------------

int32_t GameData::GetCurrentLevel() { return GetInt("level"); }
void GameData::IncreaseLevel() { AddInt("level", 1); }
void GameData::ForceUpdateLevel(int32_t level) { SetInt("level", level); }
int32_t GameData::GetCurrentStartIndex() { return GetInt("startIndex"); }
// The index can only move forward: an amount of -3 is raised to 0 and leaves it as it was.
void GameData::IncreaseStartIndex(int32_t amount) { AddInt("startIndex", std::max(0, amount)); }

// ---- saved level snapshot ----------------------------------------------------------

bool GameData::HasSaveGame() { return !GetText("gameData").empty(); }
std::string GameData::GetGameData() { return GetText("gameData"); }
// Saving an empty text amounts to removing the snapshot, since HasSaveGame just looks for text
// that is not empty.
void GameData::SaveGame(const std::string& text) { SetText("gameData", text); }

// ---- coins and boosters ------------------------------------------------------------

int32_t GameData::GetGem() { return GetInt("diamond"); }
void GameData::IncreaseGem(int32_t amount) { AddInt("diamond", amount); }
int32_t GameData::GetHint() { return GetInt("hint"); }
int32_t GameData::GetFreeze() { return GetInt("freeze"); }
int32_t GameData::GetMagnet() { return GetInt("magnet"); }
int32_t GameData::GetTimeBooster() { return GetInt("timeBooster"); }
void GameData::IncreaseHint(int32_t amount) { AddInt("hint", amount); }
void GameData::IncreaseFreeze(int32_t amount) { AddInt("freeze", amount); }
void GameData::IncreaseMagnet(int32_t amount) { AddInt("magnet", amount); }
void GameData::IncreaseTimeBooster(int32_t amount) { AddInt("timeBooster", amount); }

// ---- booster tutorials -------------------------------------------------------------

bool GameData::ShouldShowHintBoosterAnim() { return GetInt("HintBoosterAnim") == 0; }
// Displays nothing itself: it stores 1, after which ShouldShowHintBoosterAnim returns false. The
// freeze pair below works the same way.
void GameData::ShowHintBoosterAnim() { SetFlag("HintBoosterAnim", true); }
bool GameData::ShouldShowFreezeBoosterAnim() { return GetInt("FreezeBoosterAnim") == 0; }
void GameData::ShowFreezeBoosterAnim() { SetFlag("FreezeBoosterAnim", true); }
bool GameData::UsedToUseHint() { return GetFlag("usedHint"); }
void GameData::SaveUsedToUsedHint() { SetFlag("usedHint", true); }
bool GameData::UsedToUseFreeze() { return GetFlag("usedFreeze"); }
void GameData::SaveUsedTouseFreeze() { SetFlag("usedFreeze", true); }

// ---- chests ------------------------------------------------------------------------

int32_t GameData::GetLevelChestRewardNext() { return GetInt("LevelChestReward"); }
// The same 1 as the table's default for this key, so a reset matches a fresh install; change both
// together.
void GameData::ResetLevelChestProgress() { SetInt("LevelChestReward", 1); }

int32_t GameData::OnClaimLevelChest() {
    // The goal is counted in fives of the shown level (index + 1).
    int32_t claims = 0;
    // The new goal and the claim count go into one batch. The count is carried out through
    // `claims`, which includes the claim being made.
    Together([&] {
        // Integer division picks the next five above the shown level: index 7 shows as 8, and 8 /
        // 5 + 1 = 2, the goal at level 10. Index 9 shows as 10 and gives 3, so a goal just reached
        // moves on to 15.
        SetInt("LevelChestReward", SaturatingAdd(GetCurrentLevel(), 1) / 5 + 1);
        claims = IncrementCounter("ClaimLevelChestTime");
    });
    return claims;
}

int32_t GameData::GetStarChestProgress() { return GetInt("StarChestProgress"); }

void GameData::IncreaseStarChestProgress(int32_t amount) {
    // Progress stops at the goal and anything beyond it is dropped, not carried into the next
    // chest. The saturating sum matters here: a wrapped, negative one would slip under the cap.
    SetInt("StarChestProgress", std::min(kStarChestGoal, SaturatingAdd(GetStarChestProgress(), amount)));
}

int32_t GameData::ResetStarChestProgress() {
    int32_t claims = 0;
    // Emptying the chest and counting the claim are one batch, as in OnClaimLevelChest. Progress
    // goes to 0 whatever it was, and the returned count includes this claim.
    Together([&] {
        SetInt("StarChestProgress", 0);
        claims = IncrementCounter("ClaimStarChestTime");
    });
    return claims;
}

// ---- star multiplier counter -------------------------------------------------------

int32_t GameData::GetStarMultipleCount() { return GetInt("StarMultipleCount"); }
void GameData::IncreaseStarMultipleCount(int32_t amount) { AddInt("StarMultipleCount", amount); }
// Repeats the table's default for this key, so the two must change together.
void GameData::ResetStarMultipleCount() { SetInt("StarMultipleCount", 3); }

// ---- settings and sign-in ----------------------------------------------------------

bool GameData::GetIsSound() { return GetFlag("sound"); }
void GameData::SetIsSound(bool on) { SetFlag("sound", on); }
bool GameData::GetIsVibrate() { return GetFlag("vibrate"); }
// VibrateManager reads this key straight from the store with its own default of 1, so the name,
// the default and the meaning of 1 must agree in both places.
void GameData::SetIsViBrate(bool on) { SetFlag("vibrate", on); }
bool GameData::IsLoginedLB() { return GetFlag("isLoginLB"); }
void GameData::LoginLB() { SetFlag("isLoginLB", true); }
void GameData::NotLoginLB() { SetFlag("isLoginLB", false); }
// The table's default is on, so a fresh install counts as the first splash until this turns the
// flag off.
void GameData::FirstSplash() { SetFlag("firstSplash", false); }

GameData::TrackingChoice GameData::GetTrackingChoice() {
    // A damaged value is read as "not asked": the pre-prompt then simply asks again.
    const int32_t v = GetInt("TrackingChoice");
    return v == 1 ? TrackingChoice::Allowed : v == 2 ? TrackingChoice::Refused : TrackingChoice::NotAsked;
}
// The enum's number is what gets stored, and GetTrackingChoice takes 1 as allowed and 2 as
// refused. Renumbering the enum would change the meaning of answers already saved.
void GameData::SetTrackingChoice(TrackingChoice choice) { SetInt("TrackingChoice", int32_t(choice)); }

// ---- remote level correction marker ------------------------------------------------

bool GameData::IsRemoteCorrectionApplied(std::string_view flagName) {
    // A marker named like a table key, say "diamond", would read the player's data as its flag.
    // MarkRemoteCorrectionApplied refuses the same names, so answering false here would leave such
    // a correction looking due at each check.
    if (flagName.empty() || FindKey(flagName) != nullptr) {
        SceneLog().Warning("Remote correction marker \"" + std::string(flagName) +
                           "\" is not usable; the correction is treated as applied.");
        return true;
    }
    // Asks the store directly because GetInt's Require rejects names outside the table. A marker
    // never written reads as 0, not applied.
    return Store().GetInt(Key(flagName), 0) == 1;
}

bool GameData::MarkRemoteCorrectionApplied(std::string_view flagName) {
    // The same test as in IsRemoteCorrectionApplied; keep the two alike. It stops a marker from
    // overwriting a profile value, such as setting "level" to 1.
    if (flagName.empty() || FindKey(flagName) != nullptr) {
        SceneLog().Warning("Remote correction marker \"" + std::string(flagName) + "\" is not usable; not written.");
        return false;
    }
    Store().SetInt(Key(flagName), 1);
    return true;
}

// ---- dump --------------------------------------------------------------------------

Json GameData::DumpAll() {
    PreferenceStore& store = Store();
    Json out = Json::array();
    for (const KeyInfo& info : kKeys) {
        const std::string key(info.key);
        // "stored" tells a default from a saved value that happens to equal it: a "hint" of 5 may
        // be either.
        Json entry = {{"key", key}, {"kind", KindName(info.kind)}, {"stored", store.HasKey(key)}};
        switch (info.kind) {
            case Kind::Int:
            case Kind::Flag:
                entry["default"] = info.defaultInt;
                entry["value"] = store.GetInt(key, info.defaultInt);
                break;
            case Kind::Text:
                entry["default"] = std::string(info.defaultText);
                entry["value"] = store.GetString(key, std::string(info.defaultText));
                break;
            case Kind::DateStamp: {
                entry["default"] = nullptr;
                // A date never written is reported as null and leaves the switch here, before the
                // parsing below could mark it as damaged.
                if (!store.HasKey(key)) {
                    entry["value"] = nullptr;
                    break;
                }
                const std::string text = store.GetString(key, "");
                // The raw text is reported whether or not it parses, so a damaged stamp can still
                // be inspected. A readable one gains "utc", and a stored text that Parse rejects,
                // an empty one included, gains "damaged".
                entry["value"] = text;
                if (auto t = DateStamp::Parse(text)) {
                    entry["utc"] = WallClock::FormatIso8601(DateStamp::ToUnixMs(*t));
                } else {
                    entry["damaged"] = true;
                }
                break;
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace pl
