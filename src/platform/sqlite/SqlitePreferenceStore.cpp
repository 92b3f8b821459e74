#include "platform/sqlite/SqlitePreferenceStore.h"

// Sections: statements and helpers, opening (checks, moving a damaged file aside),
// reads, writes.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "platform/sqlite/SqliteWal.h"

namespace pl {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Statements and helpers

struct SqliteStatementSet {
    struct Statement {
        sqlite3_stmt* handle = nullptr;
        Statement() = default;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement() { sqlite3_finalize(handle); }
    };
    Statement select, upsert, has, remove, removeAll;
    // The busy handler's settings; it lives as long as the connection that calls it.
    int busyTimeoutMs = 0;
    std::function<void(int ms)> wait;
};

namespace {

using Statement = SqliteStatementSet::Statement;

// Leaves a kept statement ready for its next use whatever path the caller returns by.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    // SQLITE_STATIC: the key outlives the step that reads it.
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

int Primary(int rc) { return rc & 0xff; }

// Codes that say the file itself is not a usable store of ours, so that moving it aside
// and starting afresh is the cure. Anything else (busy, locked, read-only, no permission,
// out of memory or disk, I/O errors) may pass or is the system's to mend, and the file is
// left alone: moving an intact profile aside loses it as surely as deleting it.
bool MeansDamaged(int rc) {
    switch (Primary(rc)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return true;
        default: return false;
    }
}

// Retries a locked write in steps of 10 ms until the store's timeout has passed.
int OnBusy(void* context, int attempts) {
    const auto* set = static_cast<const SqliteStatementSet*>(context);
    constexpr int kStepMs = 10;
    if (attempts * kStepMs >= set->busyTimeoutMs) return 0;
    if (set->wait) {
        set->wait(kStepMs);
    } else {
        sqlite3_sleep(kStepMs);
    }
    return 1;
}

// What the player is told when writes fail with `rc`.
std::string PlainReason(int rc) {
    switch (Primary(rc)) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program is holding the profile file";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "the profile file is read-only";
        case SQLITE_IOERR: return "the disk reports an error";
        default: return std::string("the profile file cannot be written (") + sqlite3_errstr(rc) + ")";
    }
}

enum class Outcome { Ok, Damaged, Unusable };

struct Check {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    int code = SQLITE_OK;
    int systemError = 0;  // errno of the failing system call, when SQLite knew it
};

Check FromCode(sqlite3* db, int rc, const char* doing) {
    std::string reason = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // "unable to open database file" alone does not say that permission was the problem.
    if (const int err = db ? sqlite3_system_errno(db) : 0; err != 0 && !MeansDamaged(rc)) {
        reason += std::string(" (") + std::strerror(err) + ")";
    }
    return {MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable, std::move(reason), rc,
            db ? sqlite3_system_errno(db) : 0};
}

// First column of the first row of `sql` as text (empty for none or NULL).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.handle, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.handle);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const auto* text = sqlite3_column_text(s.handle, 0))
            out.assign(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(s.handle, 0)));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.handle, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.handle);
    out = rc == SQLITE_ROW ? sqlite3_column_int64(s.handle, 0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp(const WallClock& clock) {
    const int64_t ms = clock.NowUtcMs();
    const std::time_t t = std::time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool AnyExists(const std::string& path) {
    if (Exists(path)) return true;
    for (const char* suffix : kSideFiles) {
        if (Exists(path + suffix)) return true;
    }
    return false;
}

// Renames the file and its side files (a log or journal must never be replayed into a
// fresh store, and belongs with the copy it was written for) to a name no earlier copy
// has taken. Returns the new path of the main file.
bool MoveAside(const std::string& path, const WallClock& clock, std::string& target, std::string& error) {
    const std::string base = path + ".damaged-" + UtcStamp(clock);
    target = base;
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot rename it to " + target + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kSideFiles) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = "moved it to " + target + " but cannot move " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Creating and removing a file proves the folder takes the file and its side files; as
// root, permission bits alone would say yes to a read-only mount.
bool FolderWritable(const std::string& path, std::string& error, int& systemError) {
    systemError = 0;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "folder " + folder.string() + " does not exist or is not a folder";
        return false;
    }
    const std::string probe = path + ".write-test";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        systemError = errno;
        error = "cannot write in folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1347178579;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
// Each store carries a random id in a table of its own, and every change to the values
// counts itself in the id's row (the triggers), so every transaction in the store's log
// holds the page with the id. A log that does not was written for another database. (The
// count is what makes the row change: SQLite writes nothing for an update to the same value.)
constexpr const char* kStoreIdSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS store (id BLOB NOT NULL, changes INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO store (id) SELECT randomblob(16) WHERE NOT EXISTS (SELECT 1 FROM store);"
    "CREATE TRIGGER IF NOT EXISTS store_on_insert AFTER INSERT ON prefs BEGIN UPDATE store SET changes = changes + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS store_on_update AFTER UPDATE ON prefs BEGIN UPDATE store SET changes = changes + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS store_on_delete AFTER DELETE ON prefs BEGIN UPDATE store SET changes = changes + 1; END;"
    "COMMIT;";

static_assert(SqlitePreferenceStore::kApplicationId == 1347178579);
static_assert(SqlitePreferenceStore::kSchemaVersion == 1);

// Read-only checks first, so that a file that turns out not to be ours is moved aside
// exactly as it was found; only then is a fresh file given its schema (`mayCreate`).
Check CheckFile(sqlite3* db, bool mayCreate) {
    std::string text;
    int rc = QueryText(db, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) return FromCode(db, rc, "quick_check");
    if (text != "ok") return {Outcome::Damaged, "quick_check: " + text};

    int64_t tables = 0, appId = 0, version = 0;
    if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return FromCode(db, rc, "reading the schema");

    if (tables == 0 && appId == 0 && version == 0) {
        if (!mayCreate) return {};
        char* message = nullptr;
        rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string reason = std::string("creating the schema: ") + (message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable, reason};
        }
        return {};
    }
    if (appId != SqlitePreferenceStore::kApplicationId || version != SqlitePreferenceStore::kSchemaVersion) {
        return {Outcome::Damaged, "not a profile of this game (application id " + std::to_string(appId) +
                                      ", schema version " + std::to_string(version) + ")"};
    }
    Statement columns;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &columns.handle,
                            nullptr);
    if (rc != SQLITE_OK) return FromCode(db, rc, "reading the table");
    std::string found;
    while ((rc = sqlite3_step(columns.handle)) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(columns.handle, 0);
        found += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
                 std::to_string(sqlite3_column_int(columns.handle, 1)) + " ";
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "reading the table");
    if (found != "key:1 value:0 ") return {Outcome::Damaged, "unexpected table layout (" + found + ")"};
    return {};
}

}  // namespace

namespace {

// Whether the file starts as every SQLite database does.
bool HasDatabaseHeader(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kHeader] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == ssize_t(sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

struct Attempt {
    Check check;
    sqlite3* db = nullptr;
    std::unique_ptr<SqliteStatementSet> statements;
    bool readOnly = false;
};

// Closes what the attempt opened and hands it back with the reason.
Attempt Failed(Attempt& a, Check c) {
    a.statements.reset();
    sqlite3_close_v2(a.db);
    a.db = nullptr;
    a.check = std::move(c);
    return std::move(a);
}

// The statements every store keeps for its life.
int Prepare(sqlite3* db, SqliteStatementSet& st) {
    const struct {
        Statement* target;
        const char* sql;
    } prepared[] = {
        {&st.select, "SELECT value FROM prefs WHERE key = ?1"},
        {&st.upsert,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&st.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&st.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&st.removeAll, "DELETE FROM prefs"},
    };
    for (const auto& p : prepared) {
        const int rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, &p.target->handle, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Opens, checks and prepares; on failure the connection is already closed.
Attempt TryOpen(const SqlitePreferenceStoreDef& def) {
    const std::string& path = def.path;
    Attempt a;
    a.statements = std::make_unique<SqliteStatementSet>();
    SqliteStatementSet& st = *a.statements;
    st.busyTimeoutMs = std::max(0, def.busyTimeoutMs);
    st.wait = def.wait;
    auto fail = [&](Check c) { return Failed(a, std::move(c)); };
    constexpr int kFlags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = SQLITE_OK;
    if (Exists(path)) {
        // An existing file is judged through a reader first: a writer would replay, or on
        // closing truncate, a WAL file left beside it, and that log (perhaps the newest
        // part of a damaged profile) must go aside as it was found.
        rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READONLY | kFlags, nullptr);
        if (rc != SQLITE_OK) return fail(FromCode(a.db, rc, "opening"));
        sqlite3_busy_handler(a.db, OnBusy, &st);
        Check c = CheckFile(a.db, false);
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        // A reader cannot judge a file with a hot rollback journal (or a log that needs
        // recovery): it says READONLY. That is a file to be mended by the writer, not one
        // to be moved aside, so the writer below has the last word, but only over a file
        // that is a database at all: the writer would delete or reset the side files of
        // anything else before saying so, and they must go aside as they were found.
        if (c.outcome != Outcome::Ok && Primary(c.code) != SQLITE_READONLY) return fail(std::move(c));
        if (c.outcome != Outcome::Ok && !HasDatabaseHeader(path)) {
            return fail({Outcome::Damaged, "not a database (no SQLite header)", SQLITE_NOTADB});
        }
    }
    rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kFlags, nullptr);
    if (rc != SQLITE_OK) return fail(FromCode(a.db, rc, "opening"));
    sqlite3_busy_handler(a.db, OnBusy, &st);
    // SQLite falls back to reading when the file is not ours to write (another user's).
    a.readOnly = sqlite3_db_readonly(a.db, "main") == 1;
    if (Check c = CheckFile(a.db, !a.readOnly); c.outcome != Outcome::Ok) return fail(std::move(c));
    // A store from before ids gets one; one another connection is writing to gets it at a
    // later start (till then its log is not checked, as before).
    if (int64_t hasId = 0; !a.readOnly &&
                           QueryInt(a.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'store'", hasId) == SQLITE_OK &&
                           hasId == 0) {
        if (sqlite3_exec(a.db, kStoreIdSchema, nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(a.db)) {
            sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    std::string mode;
    if (!a.readOnly) {
        rc = QueryText(a.db, "PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return fail(FromCode(a.db, rc, "switching to WAL"));
        // Without WAL (a file system without shared memory) each commit must sync to stay
        // kill-safe; in WAL, NORMAL already is.
        const char* sync = mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
        rc = sqlite3_exec(a.db, sync, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(FromCode(a.db, rc, "setting synchronous"));
    }

    if (rc = Prepare(a.db, st); rc != SQLITE_OK) return fail(FromCode(a.db, rc, "preparing statements"));
    if (!a.readOnly && mode != "wal") a.check.reason = "journal mode is " + mode + ", not wal; every write syncs";
    return a;
}

// Whether opening failed for want of room or a working disk: the file may be intact, and
// only writing (the log, or the shared-memory index every WAL reader makes) is impossible.
bool NoRoomToWrite(int sqliteCode, int systemError) {
    const int primary = Primary(sqliteCode);
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || systemError == ENOSPC || systemError == EDQUOT ||
           systemError == EFBIG || systemError == EIO;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, size_t(n));
    ::close(fd);
    return bytes;
}

// A connection to a database image held in memory, read-only; null when SQLite will not
// take it.
sqlite3* OpenImage(const std::string& image) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.size() ? image.size() : 1));
    if (!buffer) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::memcpy(buffer, image.data(), image.size());
    const int rc = sqlite3_deserialize(db, "main", buffer, sqlite3_int64(image.size()), sqlite3_int64(image.size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The store read without writing a byte: the main file and its log's committed pages, put
// together in memory the way SQLite's recovery would, so the log's newest changes are
// read too and nothing beside the profile (not even the log's shared-memory index, which
// every SQLite reader of a log makes) is created or changed.
Attempt TryOpenForReading(const SqlitePreferenceStoreDef& def) {
    Attempt a;
    a.readOnly = true;
    a.statements = std::make_unique<SqliteStatementSet>();
    auto fail = [&](Check c) { return Failed(a, std::move(c)); };
    const std::string main = ReadFile(def.path);
    a.db = OpenImage(SqliteWal::Read(def.path + "-wal").Apply(main));
    if (!a.db) return fail({Outcome::Unusable, "reading it into memory failed"});
    if (Check c = CheckFile(a.db, false); c.outcome != Outcome::Ok) return fail(std::move(c));
    if (const int rc = Prepare(a.db, *a.statements); rc != SQLITE_OK) {
        return fail(FromCode(a.db, rc, "preparing statements"));
    }
    return a;
}

// The id of the store in the main file alone (its log left out); empty for a store made
// before ids were, or a file that cannot be read so.
std::string StoreIdOfMainFile(const std::string& path) {
    sqlite3* db = OpenImage(SqliteWal{}.Apply(ReadFile(path)));
    if (!db) return {};
    std::string id;
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT id FROM store", -1, &s.handle, nullptr) == SQLITE_OK &&
        sqlite3_step(s.handle) == SQLITE_ROW && sqlite3_column_type(s.handle, 0) == SQLITE_BLOB) {
        id.assign(static_cast<const char*>(sqlite3_column_blob(s.handle, 0)), size_t(sqlite3_column_bytes(s.handle, 0)));
    }
    sqlite3_finalize(s.handle);
    s.handle = nullptr;
    sqlite3_close_v2(db);
    return id;
}

// A log beside the profile whose transactions never wrote the profile's id: replayed, it
// would put another database's pages into this one.
bool ForeignLog(const std::string& path) {
    const SqliteWal wal = SqliteWal::Read(path + "-wal");
    if (wal.Empty()) return false;
    const std::string id = StoreIdOfMainFile(path);
    return !id.empty() && !wal.Holds(id);
}

// An empty main file beside a log that holds data: opened as it is, SQLite takes the
// empty file for a new database and throws the log away, and the log may hold the whole
// profile (a kill before the first checkpoint, then a truncated main file).
bool OrphanedLog(const std::string& path, uintmax_t& logBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != 0 || ec) return false;
    logBytes = fs::file_size(path + "-wal", ec);
    return !ec && logBytes > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Opening

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const SqlitePreferenceStoreDef& def,
                                                                   std::string* error) {
    PL_ASSERT(def.log != nullptr && "SqlitePreferenceStoreDef.log is required: pass the Log the scene will use");
    PL_ASSERT(!def.path.empty() && "SqlitePreferenceStoreDef.path is empty: pass DataDirectory::File(...)");
    Log& log = *def.log;
    const std::string& path = def.path;
    auto unusable = [&](const std::string& reason) -> std::unique_ptr<SqlitePreferenceStore> {
        const std::string text = "Preference store " + path + " cannot be used: " + reason;
        log.Error(text);
        if (error) *error = text;
        return nullptr;
    };

    // A profile that cannot be written for want of room is still the player's: it is opened
    // for reading, shown as it stands, and every write of the run is refused (and said so).
    const auto forReading = [&](const std::string& why, int code) -> std::unique_ptr<SqlitePreferenceStore> {
        Attempt r = TryOpenForReading(def);
        if (r.check.outcome != Outcome::Ok) return nullptr;
        log.Error("Preference store " + path + " cannot be written (" + why +
                  "); opened it for reading only, so progress made in this run will not be saved");
        auto store = std::unique_ptr<SqlitePreferenceStore>(
            new SqlitePreferenceStore(path, log, r.db, std::move(r.statements), {}, true));
        store->failure_ = PlainReason(code);
        return store;
    };

    std::string reason;
    if (int systemError = 0; !FolderWritable(path, reason, systemError)) {
        if (NoRoomToWrite(SQLITE_OK, systemError) && Exists(path)) {
            if (auto store = forReading(reason, systemError == EIO ? SQLITE_IOERR : SQLITE_FULL)) return store;
        }
        return unusable(reason);
    }

    WallClock systemClock;
    const WallClock& clock = def.clock ? *def.clock : systemClock;
    std::string movedAside;
    if (uintmax_t logBytes = 0; OrphanedLog(path, logBytes)) {
        std::string moveError;
        if (!MoveAside(path, clock, movedAside, moveError)) {
            return unusable("its main file is empty beside a log of " + std::to_string(logBytes) + " bytes, and " +
                            moveError);
        }
        log.Error("Preference store " + path + " is empty but its log file holds " + std::to_string(logBytes) +
                  " bytes; moved both to " + movedAside + " and started a fresh store");
    }

    if (ForeignLog(path)) {
        // The profile itself is left as it is; only the log goes, with its index.
        const std::string target = path + "-wal.foreign-" + UtcStamp(clock);
        std::error_code ec;
        fs::rename(path + "-wal", target, ec);
        if (ec) return unusable("its log file belongs to another database and cannot be moved aside: " + ec.message());
        if (Exists(path + "-shm")) fs::rename(path + "-shm", target + "-shm", ec);
        log.Error("Preference store " + path + ": its log file was written for another database; moved it to " +
                  target + " and opened the profile without it");
    }

    Attempt a = TryOpen(def);
    if (a.check.outcome == Outcome::Damaged) {
        if (!Exists(path)) return unusable(a.check.reason);
        std::string moveError;
        if (!MoveAside(path, clock, movedAside, moveError)) {
            return unusable("it is damaged (" + a.check.reason + ") and " + moveError);
        }
        log.Error("Preference store " + path + " is damaged (" + a.check.reason + "); moved it to " + movedAside +
                  " and started a fresh store");
        a = TryOpen(def);
    }
    if (a.check.outcome != Outcome::Ok) {
        if (NoRoomToWrite(a.check.code, a.check.systemError) && Exists(path)) {
            if (auto store = forReading(a.check.reason, a.check.code)) return store;
        }
        return unusable(a.check.reason);
    }
    if (!a.check.reason.empty()) log.Warning("Preference store " + path + ": " + a.check.reason);
    if (a.readOnly) {
        log.Error("Preference store " + path +
                  " can only be read (is it owned by another user?); progress made in this run will not be saved");
    }
    return std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(path, log, a.db, std::move(a.statements), std::move(movedAside), a.readOnly));
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::OpenOrInMemory(const SqlitePreferenceStoreDef& def) {
    if (auto store = Open(def)) return store;
    def.log->Warning("Preference store: keeping the profile in memory; progress made in this run will not be saved");
    return std::make_unique<MemoryPreferenceStore>("the profile file cannot be opened");
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Log& log, sqlite3* db,
                                             std::unique_ptr<SqliteStatementSet> statements, std::string movedAside,
                                             bool readOnly)
    : path_(std::move(path)),
      log_(log),
      db_(db),
      statements_(std::move(statements)),
      movedAside_(std::move(movedAside)),
      readOnly_(readOnly) {
    if (readOnly_) failure_ = "the profile file is read-only";
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    statements_.reset();  // statements are finalised before their connection closes
    sqlite3_close_v2(db_);
}

// ---------------------------------------------------------------------------------------
// Reads

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    sqlite3_stmt* s = statements_->select.handle;
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return defaultValue;
        const int64_t v = sqlite3_column_int64(s, 0);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            log_.Warning("Preference store: '" + key + "' holds " + std::to_string(v) +
                         ", outside 32 bits; reading the default");
            return defaultValue;
        }
        return int32_t(v);
    }
    if (rc != SQLITE_DONE) log_.Error("Preference store: cannot read '" + key + "': " + sqlite3_errmsg(db_));
    return defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    sqlite3_stmt* s = statements_->select.handle;
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return defaultValue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(text, size_t(sqlite3_column_bytes(s, 0)));
    }
    if (rc != SQLITE_DONE) log_.Error("Preference store: cannot read '" + key + "': " + sqlite3_errmsg(db_));
    return defaultValue;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    sqlite3_stmt* s = statements_->has.handle;
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log_.Error("Preference store: cannot read '" + key + "': " + sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
}

// ---------------------------------------------------------------------------------------
// Writes

void SqlitePreferenceStore::NoteFailure(int rc, const std::string& doing) {
    if (failure_.empty()) failure_ = PlainReason(rc);
    // A failing disk fails every write after the first: a few lines say it, the rest would
    // only fill the log.
    constexpr int kLoggedFailures = 5;
    if (failuresLogged_ < kLoggedFailures) {
        ++failuresLogged_;
        log_.Error("Preference store: cannot " + doing + ": " + sqlite3_errmsg(db_) +
                   (failuresLogged_ == kLoggedFailures ? " (further failures are not logged)" : ""));
    }
}

bool SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key) {
    ResetOnExit reset{statement};
    // A batch that has failed keeps nothing: its later writes must not land on their own.
    if (readOnly_ || (batchDepth_ > 0 && batchFailed_)) return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        if (batchDepth_ == 0) failure_.clear();  // saving works again (a lock was let go)
        return true;
    }
    NoteFailure(rc, std::string(what) + (key.empty() ? "" : " '" + key + "'"));
    if (batchDepth_ > 0) batchFailed_ = true;
    return false;
}

bool SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    sqlite3_stmt* s = statements_->upsert.handle;
    BindKey(s, key);
    sqlite3_bind_int(s, 2, value);
    return RunWrite(s, "write", key);
}

bool SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* s = statements_->upsert.handle;
    BindKey(s, key);
    sqlite3_bind_text(s, 2, value.data(), int(value.size()), SQLITE_STATIC);
    return RunWrite(s, "write", key);
}

bool SqlitePreferenceStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* s = statements_->remove.handle;
    BindKey(s, key);
    return RunWrite(s, "delete", key);
}

bool SqlitePreferenceStore::DeleteAll() { return RunWrite(statements_->removeAll.handle, "delete every key", {}); }

void SqlitePreferenceStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    batchFailed_ = readOnly_;
    if (batchFailed_) return;
    // IMMEDIATE takes the write lock now, so a batch that cannot have it fails before any
    // of its writes rather than at the commit.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc, "start a batch of writes");
        batchFailed_ = true;
    }
}

bool SqlitePreferenceStore::CommitBatch() {
    PL_ASSERT(batchDepth_ > 0 && "CommitBatch without BeginBatch: pair every BeginBatch with one CommitBatch.");
    if (--batchDepth_ > 0) return !batchFailed_;
    if (!batchFailed_) {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            failure_.clear();
            return true;
        }
        NoteFailure(rc, "commit a batch of writes");
        batchFailed_ = true;
    }
    // Some errors end the transaction by themselves; otherwise nothing of it may stay.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace pl
