#pragma once
// The preference store kept in one SQLite file.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every call outside a
// batch is its own transaction, so a value is in the log file when SetInt/SetString
// returns true. That survives
// the process being killed at any point (the next open replays the log); only a power cut
// can lose the last writes, which is the trade the game accepts for ~30 us per write
// instead of an fsync each time.
//
// Opening never loses a profile silently. Only a file that is not ours (not a database,
// failing `PRAGMA quick_check`, another schema) is renamed to "NAME.damaged-<UTC time>"
// (its -wal, -shm and -journal files alongside) and a fresh store is started, with an
// error in the log naming both paths. So is an empty main file beside a log file that
// still holds data: SQLite would drop that log, and the log may be all there is of the
// profile. A hot rollback journal is not damage: the writer rolls it back as SQLite
// should. When no store can be kept at the path at all (the folder is missing or
// unwritable, the file cannot be opened for lack of permission, another run holds it
// locked, the disk fails), Open returns null and leaves every file as it was;
// OpenOrInMemory then falls back to an in-memory store for this run and logs a warning.
// A file that opens only for reading (owned by another user) is kept open for reading;
// its writes are refused and Failure() says so from the start. So is an intact file that
// cannot be opened for writing for want of room (a full disk, a file size limit, a disk
// error): it is read in exclusive locking mode, which needs neither the shared-memory
// file nor any write, so the player sees the profile (its log's newest changes too), and
// one error in the log says that this run's progress will not be saved.
//
// Writes: a write that meets a lock held by another connection is retried for up to
// `busyTimeoutMs`; one that still fails returns false, leaves the stored value as it was
// and sets Failure(). The first few failures are logged with their SQLite reason.
//
// A log beside the file that was written for another database (a file copied over, a log
// from elsewhere) is never replayed into it: every store keeps a random id in its table
// `store`, and triggers on prefs count each change in the id's row, so each transaction
// of the store's own log holds the id. A log whose committed pages do not hold the main
// file's id is moved to "NAME-wal.foreign-<UTC time>" (its -shm with it), with one error
// in the log, and the file opens as it stands. (A store from before ids is given one by
// its first writer; until then its log is taken as its own.)
//
// Schema: one table prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID, and store(id, changes). The value column has
// no declared type, so SQLite keeps each value as written (INTEGER or TEXT) and the kind
// of the last write is the kind of the key. The file carries application_id 'PLPS' and
// user_version 1.
#include <functional>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pl {

class Log;
class WallClock;
struct SqliteStatementSet;  // the kept prepared statements and the busy wait (SqlitePreferenceStore.cpp)

struct SqlitePreferenceStoreDef {
    // The database file. Its folder must exist (see DataDirectory).
    std::string path;
    // Required: where opening, damage and write failures are reported.
    Log* log = nullptr;
    // Names the moved-aside copy of a damaged file; null uses the system clock.
    const WallClock* clock = nullptr;
    // How long a write waits for another connection's lock before it is refused; every
    // frame of the game waits with it, so this stays short.
    int busyTimeoutMs = 500;
    // Waits that many milliseconds between retries; null sleeps. Tests pass a function
    // that releases the competing lock instead, so nothing sleeps.
    std::function<void(int ms)> wait;
};

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "profile.sqlite";
    static constexpr int kApplicationId = 0x504c5053;  // 'PLPS'
    static constexpr int kSchemaVersion = 1;

    // Null (the reason logged and put in `error`) when no store can be kept at def.path.
    static std::unique_ptr<SqlitePreferenceStore> Open(const SqlitePreferenceStoreDef& def,
                                                       std::string* error = nullptr);
    // Open, else an in-memory store whose contents last for this run only.
    static std::unique_ptr<PreferenceStore> OpenOrInMemory(const SqlitePreferenceStoreDef& def);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    bool SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void BeginBatch() override;
    bool CommitBatch() override;
    std::string Failure() const override { return failure_; }

    const std::string& Path() const { return path_; }
    // Where a damaged file found at opening was moved; empty when none was.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // The file could be opened for reading only.
    bool ReadOnly() const { return readOnly_; }

private:
    SqlitePreferenceStore(std::string path, Log& log, sqlite3* db, std::unique_ptr<SqliteStatementSet> statements,
                          std::string movedAside, bool readOnly);

    // Runs a write statement whose parameters are bound; a failure is noted naming `what`.
    bool RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key);
    void NoteFailure(int rc, const std::string& doing);

    std::string path_;
    Log& log_;
    sqlite3* db_;
    std::unique_ptr<SqliteStatementSet> statements_;
    std::string movedAside_;
    bool readOnly_ = false;
    std::string failure_;
    int failuresLogged_ = 0;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
};

}  // namespace pl
