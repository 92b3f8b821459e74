#pragma once
// Key-value store of signed 32-bit integers and text, the only persistence of the game.
// Every write is durable when the call returns true (a crash or kill right after loses
// nothing). An integer key and a text key may share a name only in the sense that the last
// write decides the kind: a read of the other kind returns its default.
//
// Failure: a write that cannot be made durable (the disk is full, another program holds the
// file past the wait, the file is read-only) returns false. The file store then keeps the
// value it had; the in-memory stand-in used when no file can be kept holds the value for
// this run only. Either way Failure() names the problem from then on, so the game can tell
// the player that progress is not being saved instead of pretending.
//
// Batches: writes between BeginBatch and CommitBatch are kept all together or not at all,
// for one change that spans several keys (a level won moves the level and the start
// index). Reads inside the batch see its writes. Batches nest; only the outermost commits.
#include <cstdint>
#include <string>

namespace pl {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual bool SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;

    virtual void BeginBatch() = 0;
    // True when every write of the batch is durable; false when none of them is.
    virtual bool CommitBatch() = 0;

    // Empty while everything written is kept; otherwise why it is not, in words a player
    // can be shown ("the disk is full", "the profile file is read-only: ...").
    virtual std::string Failure() const = 0;
};

}  // namespace pl
