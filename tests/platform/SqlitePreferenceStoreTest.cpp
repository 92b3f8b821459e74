/*
 * The tests open SqlitePreferenceStore on real SQLite files in a scratch folder and check what a
 * caller reads back, what is logged and what is left on disk. The fixture supplies the path, a
 * captured log and a clock set to one instant, so the names of files moved aside can be predicted
 * exactly. Bad states are prepared before the open, by writing raw bytes, by plain SQLite
 * connections or by child processes that are killed part way. A store usually has to be closed or
 * its writer killed before the next open, because that decides whether data sits in the main file
 * or in the log beside it. Children report through their exit status, since an assertion failing
 * there would not reach the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <variant>

#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/WallClock.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

using namespace pl;
using pl::test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Runs SQL on a file with a plain connection, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only. When the open fails the test is marked as failed,
    // but the caller carries on with its next line.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in: " << sql;
    // The message stays null when the statement succeeds, and sqlite3_free accepts null, so both
    // outcomes take the same path.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Stores are opened as locals of a test body and receive plain pointers to log and clock. They are
// destroyed before the fixture's members, so these pointers stay valid for as long as a store
// lives.
class StoreTest : public ::testing::Test {
protected:
    // This instant reappears without separators in the expected file names: 2026-03-14T09:26:53Z
    // becomes the suffix 20260314T092653Z. Changing it means changing those literals too.
    StoreTest() {
        int64_t ms = 0;
        WallClock::ParseIso8601("2026-03-14T09:26:53Z", ms);
        clock.Set(ms);
    }

    std::unique_ptr<SqlitePreferenceStore> Open(std::string* error = nullptr) {
        return SqlitePreferenceStore::Open({.path = path, .log = &log, .clock = &clock}, error);
    }

    // Members are initialised in this order: path asks dir for a file name and capture attaches to
    // log, so dir must stay above path and log above capture.
    ScratchDir dir;
    std::string path = dir.File("profile.sqlite");
    Log log;
    LogCapture capture{log};
    WallClock clock;
};

using Value = std::variant<int32_t, std::string>;

struct StoredValue {
    std::string key;
    Value value;
};

// Values chosen for the edges of storage: both int32 limits, zero and the empty string, which must
// not be mistaken for missing, and text far larger than one page. The embedded NUL needs the
// explicit length 3, because a string built from the bare literal would end at "a". The key with
// quotes only survives if keys are treated as data and not pasted into the SQL text.
const std::vector<StoredValue> kValues = {
    {"level", int32_t{42}},
    {"NearestLevelUnlockPack", int32_t{-10}},
    {"min", int32_t{INT32_MIN}},
    {"max", int32_t{INT32_MAX}},
    {"zero", int32_t{0}},
    {"gameData", std::string(R"({"kinds":[3,1,2],"time":87.5})")},
    {"empty", std::string()},
    {"unicode", std::string("LEVEL \xE2\x98\x85 \xF0\x9F\x8D\x8E")},
    {"embedded nul", std::string("a\0b", 3)},
    {"big", std::string(200000, 'x')},
    {"key with 'quotes'; DROP TABLE prefs; --", std::string("still just a key")},
};

// The variant's alternative picks the setter, so the stored kind follows the table: get_if gives
// null for a string entry, which sends it to SetString.
void WriteAll(PreferenceStore& store) {
    for (const auto& v : kValues) {
        if (auto* i = std::get_if<int32_t>(&v.value)) {
            store.SetInt(v.key, *i);
        } else {
            store.SetString(v.key, std::get<std::string>(v.value));
        }
    }
}

// The defaults 7 and "default" do not occur in kValues, so a key that was lost cannot pass as one
// that was read. This matters most for "zero" and "empty".
void ExpectAll(const PreferenceStore& store) {
    for (const auto& v : kValues) {
        SCOPED_TRACE(v.key);
        EXPECT_TRUE(store.HasKey(v.key));
        if (auto* i = std::get_if<int32_t>(&v.value)) {
            EXPECT_EQ(store.GetInt(v.key, 7), *i);
        } else {
            EXPECT_EQ(store.GetString(v.key, "default"), std::get<std::string>(v.value));
        }
    }
}

}  // namespace

TEST_F(StoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The scope ends this store before the next one opens, so the second round of checks reads
        // from the file and not from anything the first store held.
        auto store = Open();
        ASSERT_NE(store, nullptr);
        WriteAll(*store);
        ExpectAll(*store);
    }
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    ExpectAll(*reopened);
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "")) << "a clean reopen logs no error";
}

TEST_F(StoreTest, ReadsOfMissingKeysOrTheOtherKindReturnTheDefault) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("count", 12);
    store->SetString("digits", "12");
    // The last write decides the kind of a key.
    store->SetInt("changed", 5);
    store->SetString("changed", "five");

    struct Case {
        const char* key;
        int32_t asInt;
        const char* asString;
    };
    // The values -1 and "fallback" are the defaults passed in the loop below, so finding one in a
    // row means that getter must not accept the key. For example "count" holds the integer 12:
    // GetInt gives 12, while GetString gives "fallback" and not "12".
    const Case cases[] = {
        {"never written", -1, "fallback"},
        {"count", 12, "fallback"},
        {"digits", -1, "12"},  // text that looks like a number is still text
        {"changed", -1, "five"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetString(c.key, "fallback"), c.asString);
    }
    // Both getters have already asked for this key in the loop above, so a store that saved its
    // defaults would have the key by now.
    EXPECT_FALSE(store->HasKey("never written"));
    EXPECT_FALSE(store->HasKey("never written")) << "a read must not write the default back";
}

TEST_F(StoreTest, ValuesOfOtherKindsWrittenByAnotherProgramReadAsTheDefault) {
    { ASSERT_NE(Open(), nullptr); }
    // The table must exist already, which is why a store is opened and closed first. 5000000000 is
    // above the int32 maximum of 2147483647; cutting it to 32 bits would give 705032704, a
    // plausible but wrong number, so the default is expected instead.
    RawExec(path, "INSERT INTO prefs VALUES ('wide', 5000000000), ('real', 2.5), ('blob', x'0102'), ('null', NULL)");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const char* key : {"wide", "real", "blob", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetInt(key, 9), 9);
        EXPECT_EQ(store->GetString(key, "d"), "d");
        // Presence is decided by the row and not by its value: even the key holding NULL exists,
        // although neither getter can return anything for it.
        EXPECT_TRUE(store->HasKey(key));
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'wide' holds 5000000000"));
}

TEST_F(StoreTest, DeletedKeysStayDeletedAfterReopening) {
    {
        // Three sessions on one file: the first deletes a single key, the second finds it still
        // gone and its neighbour intact and then deletes everything, and the third finds the file
        // empty but usable.
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("VideoCoinCount", 4);
        store->SetInt("diamond", 300);
        store->SetString("FreeCoin", "5249453000000000000");
        store->DeleteKey("VideoCoinCount");
        store->DeleteKey("not there");  // deleting nothing is fine
        EXPECT_FALSE(store->HasKey("VideoCoinCount"));
        EXPECT_EQ(store->GetInt("VideoCoinCount", -1), -1);
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("VideoCoinCount"));
        EXPECT_EQ(store->GetInt("diamond"), 300);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("diamond"));
        EXPECT_FALSE(store->HasKey("FreeCoin"));
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("diamond"));
    EXPECT_FALSE(store->HasKey("FreeCoin"));
    store->SetInt("diamond", 1);  // still writable after DeleteAll
    EXPECT_EQ(store->GetInt("diamond"), 1);
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // A file of zero bytes is a valid, empty database to SQLite. It counts as fresh only when it
    // stands alone; beside a log with content it is treated as damage, as a later test shows.
    ScratchDir::Write(path, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_FALSE(fs::exists(path + ".damaged-20260314T092653Z"));
    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
}

// The maker runs inside the test body, because the path exists only once the fixture has created
// its scratch folder.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// StoreTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideUntouchedLoggedAndReplacedByAFreshStore) {
    GetParam().make(path);
    // Read after the damage is made and before Open touches the file, to have the exact bytes the
    // copy must match. The check for emptiness makes sure the maker really left something behind.
    const std::string original = ScratchDir::Read(path);
    ASSERT_FALSE(original.empty());

    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string aside = path + ".damaged-20260314T092653Z";
    EXPECT_EQ(store->MovedAsidePath(), aside);
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ScratchDir::Read(aside), original) << "the damaged file must be kept exactly as found";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path + " is damaged ("));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved it to " + aside + " and started a fresh store"));

    EXPECT_FALSE(store->HasKey("level"));
    store->SetInt("level", 8);
    // Closing first makes the second open read the replacement from disk, which shows that the
    // fresh store is a lasting file with a valid layout and not just a working handle.
    store.reset();
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("level"), 8);
    EXPECT_TRUE(reopened->MovedAsidePath().empty()) << "the fresh store is not damaged";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(DamageCase{"Garbage",
                                 [](const std::string& p) {
                                     std::string bytes;
                                     // The alphabet repeated over 4096 bytes has no SQLite header,
                                     // so this file is not a database at all.
                                     for (int i = 0; i < 4096; ++i) bytes += char('A' + i % 26);
                                     ScratchDir::Write(p, bytes);
                                 }},
                      DamageCase{"CorruptPage",
                                 [](const std::string& p) {
                                     {
                                         // Declared before the store, so that it is destroyed
                                         // after it; the store may still log while it closes.
                                         auto log = std::make_unique<Log>();
                                         auto store = SqlitePreferenceStore::Open({.path = p, .log = log.get()});
                                         ASSERT_NE(store, nullptr);
                                         // 300 values of 100 bytes are at least 30000 bytes, well
                                         // over the 12288 that the size check below asks for, so
                                         // the overwritten range lies inside the file.
                                         for (int i = 0; i < 300; ++i)
                                             store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                                     }  // closing checkpoints everything into the main file
                                     std::string bytes = ScratchDir::Read(p);
                                     ASSERT_GT(bytes.size(), 3u * 4096);
                                     // Bytes 4096 to 8191 are overwritten while the first 4096,
                                     // which hold the SQLite header, stay intact. The file still
                                     // looks like a database at its start, so the damage shows
                                     // only to a check that reads further.
                                     for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = char(0xAB);
                                     ScratchDir::Write(p, bytes);
                                 }},
                      DamageCase{"ForeignDatabase",
                                 [](const std::string& p) {
                                     // A healthy database that belongs to something else. Its
                                     // table must survive in the file moved aside, and no prefs
                                     // table may be added to it.
                                     RawExec(p,
                                             "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                             "INSERT INTO notes (body) VALUES ('keep me');");
                                 }},
                      DamageCase{"OurIdOtherLayout",
                                 [](const std::string& p) {
                                     // The application id and version match what the store
                                     // expects, but the columns are named k and v. The two numbers
                                     // alone are therefore not enough to accept a file; the table
                                     // layout has to fit too.
                                     RawExec(p,
                                             "CREATE TABLE prefs (k TEXT, v); PRAGMA application_id = 1347178579;"
                                             "PRAGMA user_version = 1;");
                                 }},
                      DamageCase{"NewerSchemaVersion",
                                 [](const std::string& p) {
                                     // Here the layout fits and only the version is higher. The
                                     // level of 30 must not show up in the fresh store, and it
                                     // stays available in the file moved aside.
                                     RawExec(p,
                                             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                             "INSERT INTO prefs VALUES ('level', 30);"
                                             "PRAGMA application_id = 1347178579; PRAGMA user_version = 2;");
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ASecondDamageInTheSameSecondNeverOverwritesTheFirstCopy) {
    ScratchDir::Write(path, std::string(2048, 'a'));
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // it is overwritten. The clock is not advanced, so both opens arrive at the same name and the
    // second has to add "-2".
    ASSERT_NE(Open(), nullptr);
    ScratchDir::Write(path, std::string(2048, 'b'));
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string first = path + ".damaged-20260314T092653Z";
    EXPECT_EQ(store->MovedAsidePath(), first + "-2");
    EXPECT_EQ(ScratchDir::Read(first), std::string(2048, 'a'));
    EXPECT_EQ(ScratchDir::Read(first + "-2"), std::string(2048, 'b'));
}

TEST_F(StoreTest, TheLogAndJournalOfADamagedFileMoveWithItAndAreNotReplayedIntoTheFreshStore) {
    ScratchDir::Write(path, std::string(4096, 'g'));
    // SQLite finds these companions by name alone. If they stayed behind, they would lie beside
    // the fresh file and could be taken for its own.
    ScratchDir::Write(path + "-wal", "left over from the damaged file");
    ScratchDir::Write(path + "-journal", "its rollback journal");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string aside = store->MovedAsidePath();
    EXPECT_EQ(ScratchDir::Read(aside + "-wal"), "left over from the damaged file");
    EXPECT_EQ(ScratchDir::Read(aside + "-journal"), "its rollback journal") << "the journal belongs with its file";
    // Only the journal's old name is checked for absence, because the fresh store may already have
    // created a log of its own under the "-wal" name.
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_FALSE(store->HasKey("level"));
}

struct UnusableCase {
    const char* name;
    // Takes the scratch folder and returns the path to try, because the folder's location is known
    // only while the test runs.
    std::function<std::string(const ScratchDir& dir)> makePath;
};

class UnusableFolderTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFolderTest, OpenFailsClearlyAndTheFallbackKeepsValuesInMemory) {
    const std::string target = GetParam().makePath(dir);
    std::string error;
    auto store = SqlitePreferenceStore::Open({.path = target, .log = &log, .clock = &clock}, &error);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find("Preference store " + target + " cannot be used"), std::string::npos) << error;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, error));

    // Open has already logged its error. Clearing the capture makes sure that the warning found
    // next comes from OpenOrInMemory.
    capture.Clear();
    auto fallback = SqlitePreferenceStore::OpenOrInMemory({.path = target, .log = &log, .clock = &clock});
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "keeping the profile in memory"));
    fallback->SetInt("level", 2);
    EXPECT_EQ(fallback->GetInt("level"), 2);
    // The values went to memory only, so nothing may appear at the target. This also holds when
    // the parent is a regular file: fs::exists then answers false and does not throw.
    EXPECT_FALSE(fs::exists(target));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableFolderTest,
    ::testing::Values(
        // Running as root, permission bits cannot make a folder unwritable; a file standing
        // where the folder should be fails the same way for everyone.
        UnusableCase{"FolderIsAFile",
                     [](const ScratchDir& d) {
                         ScratchDir::Write(d.File("profile"), "a file, not a folder");
                         return d.File("profile/profile.sqlite");
                     }},
        UnusableCase{"FolderMissing", [](const ScratchDir& d) { return d.File("nowhere/profile.sqlite"); }}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AWriteIsVisibleToASecondConnectionBeforeTheFirstCloses) {
    auto first = Open();
    ASSERT_NE(first, nullptr);
    first->SetInt("diamond", 250);
    auto second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetInt("diamond"), 250);
    second->SetString("gameData", "{}");
    // The first store was open before this write, so it must look at the file again and not answer
    // from an older snapshot.
    EXPECT_EQ(first->GetString("gameData"), "{}");
}

TEST_F(StoreTest, WritesSurviveTheProcessBeingKilledRightAfterThem) {
    { ASSERT_NE(Open(), nullptr); }  // the schema exists before the child starts
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No gtest in here: write, then die without closing anything or running exit code.
        Log childLog;
        // The child opens a store of its own, because a SQLite connection must not be carried
        // across a fork.
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) _exit(2);
        store->SetInt("level", 17);
        store->SetString("gameData", "snapshot");
        store->SetInt("diamond", 5);
        store->DeleteKey("diamond");
        // SIGKILL cannot be caught, so no destructor runs and no closing checkpoint moves the log
        // into the main file. The exit after it is reached only if the signal failed to end the
        // process.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The values sit only in the log file; reopening has to recover them from it.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level"), 17);
    EXPECT_EQ(store->GetString("gameData"), "snapshot");
    EXPECT_FALSE(store->HasKey("diamond"));
    EXPECT_TRUE(store->MovedAsidePath().empty());
}

// ---------------------------------------------------------------------------------------
// The store under conditions a player's machine produces: another program holding the
// file, a file owned by another user, a kill in the middle of a transaction, a truncated
// main file, a full disk. Each is made for real on a real file.

namespace {

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
// The child reports which check failed through the status; it never returns into gtest.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run twice. Only the low eight bits of the result arrive, so bodies must return
    // codes from 0 to 255. A body that kills itself comes back as -1, and tests use that to tell
    // that the kill took place.
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// In a child process: from now on the profile file is another user's. As root the child
// becomes nobody (root passes every permission check); otherwise the file gets `mode`.
bool BecomeAnotherUser(const std::string& path, mode_t mode) {
    // The group has to change first: once the user id is given up, the process no longer has the
    // right to change its group.
    if (geteuid() == 0) return setgid(65534) == 0 && setuid(65534) == 0;
    return chmod(path.c_str(), mode) == 0;
}

// A connection of another program that holds the write lock until it is closed or told.
struct LockHolder {
    sqlite3* db = nullptr;
    explicit LockHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first
        // write and leave the store free to write in the meantime.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Gives up the lock but leaves the connection open for the destructor. A second call finds no
    // transaction, so its COMMIT fails without effect.
    void Release() {
        if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Closing rolls back a transaction that is still open, so the lock ends with the object even
    // if Release was not called.
    ~LockHolder() { sqlite3_close(db); }
};

}  // namespace

TEST_F(StoreTest, AWriteWaitsForALockHeldElsewhereAndIsRefusedWhenItStaysHeld) {
    int waits = 0;
    LockHolder* holder = nullptr;
    bool releaseOnWait = false;
    // The wait callback stands in for sleeping, so the test controls what happens between
    // attempts. It captures the locals by reference, which lets holder and releaseOnWait be
    // changed after the store exists. With a timeout of 100 ms and a retry every 10 ms, a lock
    // that stays held gives 10 waits.
    auto store = SqlitePreferenceStore::Open({.path = path,
                                              .log = &log,
                                              .clock = &clock,
                                              .busyTimeoutMs = 100,
                                              .wait = [&](int) {
                                                  ++waits;
                                                  if (releaseOnWait && holder) holder->Release();
                                              }});
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("level", 4));
    EXPECT_EQ(store->Failure(), "");

    {
        LockHolder lock(path);
        holder = &lock;
        EXPECT_FALSE(store->SetInt("level", 5)) << "a write that could not be made is not acknowledged";
        EXPECT_EQ(waits, 10) << "retried every 10 ms for the whole timeout";
        EXPECT_EQ(store->Failure(), "another program is holding the profile file");
        // The refused write leaves the old value, and it can still be read while the other
        // connection holds the write lock.
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot write 'level'"));

        // The other program lets go while the write waits: the write goes through.
        releaseOnWait = true;
        waits = 0;
        // The first attempt meets the lock, the single wait releases it, and the second attempt
        // succeeds, so the counter stops at 1.
        EXPECT_TRUE(store->SetInt("level", 6));
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(store->Failure(), "") << "saving works again";
        // The callback outlives the lock object, which dies at the end of this block. Clearing the
        // pointer keeps a later wait from using it.
        holder = nullptr;
    }
    store.reset();
    EXPECT_EQ(Open()->GetInt("level"), 6);
}

TEST_F(StoreTest, ABatchIsSavedWholeOrNotAtAll) {
    // With a timeout of 0 a blocked write is refused without waiting, which suits the locked batch
    // further down.
    auto store = SqlitePreferenceStore::Open({.path = path, .log = &log, .clock = &clock, .busyTimeoutMs = 0});
    ASSERT_NE(store, nullptr);
    store->SetInt("level", 1);
    store->SetInt("startIndex", 3);

    // Nothing of a batch shows outside it before it commits.
    store->BeginBatch();
    EXPECT_TRUE(store->SetInt("level", 2));
    store->BeginBatch();  // nested: joins the outer one
    EXPECT_TRUE(store->SetInt("startIndex", 9));
    // This ends only the nested level. The values become visible to others with the outer commit,
    // so a second connection still reads 3 after this call and 9 after the next.
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_EQ(store->GetInt("startIndex"), 9) << "the batch reads its own writes";
    EXPECT_EQ(Open()->GetInt("startIndex"), 3) << "another connection does not see them yet";
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_EQ(Open()->GetInt("startIndex"), 9);
    EXPECT_EQ(Open()->GetInt("level"), 2);

    // A batch that cannot have the lock writes nothing, not even part of itself.
    {
        LockHolder lock(path);
        store->BeginBatch();
        EXPECT_FALSE(store->SetInt("level", 3));
        EXPECT_FALSE(store->SetInt("startIndex", 12));
        // The commit must report failure as well, so a caller that ignored the individual results
        // still learns that nothing was saved. It also ends the batch, and the reads below see the
        // values from before it.
        EXPECT_FALSE(store->CommitBatch());
    }
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("startIndex"), 9);

    // A kill between the writes of a batch keeps neither.
    const int status = InChild([&] {
        Log childLog;
        auto child = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!child) return 2;
        child->BeginBatch();
        child->SetInt("level", 1);
        child->SetInt("startIndex", 7);
        // The kill comes before CommitBatch. The values 1 and 7 differ from the committed 2 and 9,
        // so either half of the batch would be noticed if it had been kept.
        raise(SIGKILL);
        return 3;
    });
    EXPECT_EQ(status, -1) << "the child was killed";
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("level"), 2);
    EXPECT_EQ(reopened->GetInt("startIndex"), 9);
}

TEST_F(StoreTest, AFileOwnedByAnotherUserOpensForReadingSaysSoAndRefusesEveryWrite) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 5);
    }
    // The folder is anyone's, the file stays its owner's: the case of one run as root.
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    const int status = InChild([&] {
        // Each check in the child has its own code, so the status printed by the parent names the
        // one that failed. Mode 0444 matters only when the test does not run as root: it takes the
        // write permission from the owner too.
        if (!BecomeAnotherUser(path, 0444)) return 10;
        Log childLog;
        LogCapture childCapture{childLog};
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) return 12;
        if (!store->ReadOnly()) return 13;
        if (store->GetInt("level") != 5) return 14;
        if (store->Failure() != "the profile file is read-only") return 15;
        if (!childCapture.Contains(LogLevel::Error, "can only be read")) return 16;
        if (store->SetInt("level", 6) || store->SetString("gameData", "x") || store->DeleteKey("level")) return 17;
        store->BeginBatch();
        // The result is left unused on purpose of the next check: the commit alone has to reveal
        // that the batch was not saved. The reads after it make sure that no unsaved value is
        // shown either.
        store->SetInt("diamond", 1);
        if (store->CommitBatch()) return 18;
        if (store->GetInt("level") != 5 || store->HasKey("diamond")) return 19;
        if (!store->MovedAsidePath().empty()) return 20;
        return 0;
    });
    EXPECT_EQ(status, 0) << "see the numbered checks in the child";
    EXPECT_EQ(Open()->GetInt("level"), 5);
    EXPECT_FALSE(fs::exists(path + ".damaged-20260314T092653Z")) << "an intact profile is never moved aside";
}

TEST_F(StoreTest, AHotRollbackJournalIsRolledBackNotTakenForDamage) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 5);
    }
    // Leaves write-ahead logging for a rollback journal, a setting SQLite keeps in the file. Only
    // in this mode are old pages saved to a "-journal" file while the main file is changed in
    // place.
    RawExec(path, "PRAGMA journal_mode = DELETE");
    // Another program dies inside a large transaction: its changes reached the main file
    // and the journal that undoes them is left behind, hot.
    const int status = InChild([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 2;
        // A cache of two pages forces changed pages out to the main file before any commit.
        // Without the rollback the level would then read 0 and not 5.
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE prefs SET value = 0 WHERE key = 'level';", nullptr,
                     nullptr, nullptr);
        // About 400000 bytes of inserts, far beyond the small cache, so the main file is certain
        // to be changed when the kill arrives.
        for (int i = 0; i < 200; ++i) {
            const std::string sql = "INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', zeroblob(2000))";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(status, -1);
    ASSERT_GT(fs::file_size(path + "-journal"), 0u) << "the journal is left behind";

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_FALSE(fs::exists(path + ".damaged-20260314T092653Z"));
    EXPECT_EQ(store->GetInt("level"), 5) << "the unfinished transaction is undone";
    EXPECT_FALSE(store->HasKey("k0"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "damaged"));
}

TEST_F(StoreTest, AnEmptyMainFileBesideALogIsMovedAsideWithItNotReplacedSilently) {
    { ASSERT_NE(Open(), nullptr); }
    const int status = InChild([&] {
        Log childLog;
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) return 2;
        store->SetInt("level", 5);
        raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(status, -1);
    // Copied before the store opens, because the comparison below needs the log exactly as the
    // killed writer left it.
    const std::string wal = ScratchDir::Read(path + "-wal");
    ASSERT_FALSE(wal.empty());
    // The level now exists only in the log. SQLite alone would take the empty main file for a new
    // database, and the saved value would vanish without a word.
    fs::resize_file(path, 0);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string aside = path + ".damaged-20260314T092653Z";
    EXPECT_EQ(store->MovedAsidePath(), aside);
    EXPECT_EQ(ScratchDir::Read(aside + "-wal"), wal) << "the log is kept, byte for byte";
    EXPECT_EQ(fs::file_size(aside), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is empty but its log file holds"));
    EXPECT_FALSE(store->HasKey("level"));
}

TEST_F(StoreTest, OnAFullDiskEveryAcknowledgedWriteIsKeptAndEveryOtherRefused) {
    { ASSERT_NE(Open(), nullptr); }
    const std::string value(3000, 'v');
    // The child may not grow any file past 64 KiB; the log file reaches that first.
    const int acknowledged = InChild([&] {
        Log childLog;
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) return 250;
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error instead, which is how the store gets to see the full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 251;
        int ok = 0;
        bool refused = false;
        // 60 values of 3000 bytes come to 180000 bytes against a limit of 65536, so some writes
        // have to be refused.
        for (int i = 0; i < 60; ++i) {
            if (store->SetString("k" + std::to_string(i), value)) {
                if (refused) return 252;  // acknowledged after a refusal: the count would lie
                ++ok;
            } else {
                refused = true;
            }
        }
        if (!refused || store->Failure().empty()) return 253;
        // The count is at most 60, so it cannot be confused with the codes 250 to 253. In the
        // parent those codes fail the check for less than 60, and a killed child, reported as -1,
        // fails the check for more than 0.
        _exit(ok);  // no clean close: the file limit would fail its checkpoint anyway
    });
    ASSERT_GT(acknowledged, 0);
    ASSERT_LT(acknowledged, 60) << "status " << acknowledged;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // The acknowledged writes came before the first refusal, so the count alone tells the two
        // groups apart: with 20 acknowledged, k0 to k19 must be there and k20 to k59 must not.
        if (i < acknowledged) {
            EXPECT_EQ(store->GetString("k" + std::to_string(i)), value);
        } else {
            EXPECT_FALSE(store->HasKey("k" + std::to_string(i)));
        }
    }
}

TEST_F(StoreTest, AFileThatCannotBeOpenedForLackOfPermissionIsReportedAndLeftInPlace) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 5);
    }
    fs::permissions(dir.Path(), fs::perms::all);
    // Now other users may not even read the file, unlike in the read-only test above. The open
    // folder would still allow a rename, so the file staying in place is the store's decision.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const int status = InChild([&] {
        if (!BecomeAnotherUser(path, 0)) return 10;
        Log childLog;
        std::string error;
        if (SqlitePreferenceStore::Open({.path = path, .log = &childLog}, &error) != nullptr) return 12;
        if (error.find("Permission denied") == std::string::npos) return 13;
        auto fallback = SqlitePreferenceStore::OpenOrInMemory({.path = path, .log = &childLog});
        if (fallback->Failure() != "the profile file cannot be opened") return 14;
        if (fallback->SetInt("level", 6)) return 15;  // held for the run, not saved: not acknowledged
        return 0;
    });
    EXPECT_EQ(status, 0) << "see the numbered checks in the child";
    EXPECT_FALSE(fs::exists(path + ".damaged-20260314T092653Z")) << "a permission problem is not damage";
    EXPECT_EQ(Open()->GetInt("level"), 5);
}

namespace {

// A store at `path` whose last write (`key` = `value`) was never checkpointed: the writer
// was killed, so the change lives only in the log beside the file.
void KilledAfterWrite(const std::string& path, const std::string& key, int32_t value) {
    const int status = InChild([&] {
        Log childLog;
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        // The write must be acknowledged before the kill; otherwise the test would go on with a
        // log that lacks the change.
        if (!store || !store->SetInt(key, value)) return 2;
        raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(status, -1) << "the writer was killed";
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

}  // namespace

TEST_F(StoreTest, ALogWrittenForAnotherDatabaseIsMovedAsideNotReplayed) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 5);
    }  // closed: everything is in the main file, and no log is left
    const std::string other = dir.File("other.sqlite");
    { ASSERT_NE(SqlitePreferenceStore::Open({.path = other, .log = &log}), nullptr); }
    KilledAfterWrite(other, "level", 9);
    // The log is copied and not moved, so the other database keeps its own and can still recover
    // its 9 at the end. A log does not name the database it belongs to, so if this one were
    // replayed the level here would read 9 and not 5.
    const std::string foreign = ScratchDir::Read(other + "-wal");
    ScratchDir::Write(path + "-wal", foreign);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level"), 5) << "the other database's change was not replayed into this one";
    EXPECT_EQ(ScratchDir::Read(path + "-wal.foreign-20260314T092653Z"), foreign) << "the log is kept, byte for byte";
    int said = 0;
    // Each match adds 1, so the test demands that the foreign log is reported exactly once.
    for (const LogLine& line : capture.Lines()) said += line.text.find("written for another database") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(store->SetInt("level", 6));
    store.reset();
    EXPECT_EQ(Open()->GetInt("level"), 6);
    EXPECT_EQ(SqlitePreferenceStore::Open({.path = other, .log = &log})->GetInt("level"), 9)
        << "the other database still has its own log";
}

TEST_F(StoreTest, WithNoRoomToWriteAtOpeningTheProfileIsReadWithItsLogAndLeftUntouched) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("level", 5);
        store->SetString("gameData", "saved");
    }
    KilledAfterWrite(path, "level", 7);
    // At this point the main file holds level 5 and the log holds level 7. Both are kept as bytes
    // to show later that reading changed neither.
    const std::string main = ScratchDir::Read(path), wal = ScratchDir::Read(path + "-wal");

    const int status = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};  // not a byte more in any file: a full disk
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 10;
        Log childLog;
        LogCapture said(childLog);
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) return 11;
        if (!store->ReadOnly()) return 12;
        if (store->GetInt("level") != 7) return 13;  // the log's change is read too
        if (store->GetString("gameData") != "saved") return 14;
        if (store->SetInt("level", 8) || store->Failure().empty()) return 15;
        // Exactly one line is expected for the whole session, so neither the open nor the refused
        // write may add a second message.
        if (said.Lines().size() != 1 || !said.Contains(LogLevel::Error, "opened it for reading only")) return 16;
        return 0;
    });
    EXPECT_EQ(status, 0) << "see the numbered checks in the child";
    // The files are compared before the parent opens a store, because that open has room to write
    // and may move the log into the main file.
    EXPECT_EQ(ScratchDir::Read(path), main);
    EXPECT_EQ(ScratchDir::Read(path + "-wal"), wal);
    EXPECT_EQ(Open()->GetInt("level"), 7);
}
