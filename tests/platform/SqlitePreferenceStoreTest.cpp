#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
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
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in: " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        int64_t ms = 0;
        WallClock::ParseIso8601("2026-03-14T09:26:53Z", ms);
        clock.Set(ms);
    }

    std::unique_ptr<SqlitePreferenceStore> Open(std::string* error = nullptr) {
        return SqlitePreferenceStore::Open({.path = path, .log = &log, .clock = &clock}, error);
    }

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

void WriteAll(PreferenceStore& store) {
    for (const auto& v : kValues) {
        if (auto* i = std::get_if<int32_t>(&v.value)) {
            store.SetInt(v.key, *i);
        } else {
            store.SetString(v.key, std::get<std::string>(v.value));
        }
    }
}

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
    EXPECT_FALSE(store->HasKey("never written"));
    EXPECT_FALSE(store->HasKey("never written")) << "a read must not write the default back";
}

TEST_F(StoreTest, ValuesOfOtherKindsWrittenByAnotherProgramReadAsTheDefault) {
    { ASSERT_NE(Open(), nullptr); }
    RawExec(path, "INSERT INTO prefs VALUES ('wide', 5000000000), ('real', 2.5), ('blob', x'0102'), ('null', NULL)");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const char* key : {"wide", "real", "blob", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetInt(key, 9), 9);
        EXPECT_EQ(store->GetString(key, "d"), "d");
        EXPECT_TRUE(store->HasKey(key));
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'wide' holds 5000000000"));
}

TEST_F(StoreTest, DeletedKeysStayDeletedAfterReopening) {
    {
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
    ScratchDir::Write(path, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_FALSE(fs::exists(path + ".damaged-20260314T092653Z"));
    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideUntouchedLoggedAndReplacedByAFreshStore) {
    GetParam().make(path);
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
                                     for (int i = 0; i < 4096; ++i) bytes += char('A' + i % 26);
                                     ScratchDir::Write(p, bytes);
                                 }},
                      DamageCase{"CorruptPage",
                                 [](const std::string& p) {
                                     {
                                         auto log = std::make_unique<Log>();
                                         auto store = SqlitePreferenceStore::Open({.path = p, .log = log.get()});
                                         ASSERT_NE(store, nullptr);
                                         for (int i = 0; i < 300; ++i)
                                             store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                                     }  // closing checkpoints everything into the main file
                                     std::string bytes = ScratchDir::Read(p);
                                     ASSERT_GT(bytes.size(), 3u * 4096);
                                     for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = char(0xAB);
                                     ScratchDir::Write(p, bytes);
                                 }},
                      DamageCase{"ForeignDatabase",
                                 [](const std::string& p) {
                                     RawExec(p,
                                             "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                             "INSERT INTO notes (body) VALUES ('keep me');");
                                 }},
                      DamageCase{"OurIdOtherLayout",
                                 [](const std::string& p) {
                                     RawExec(p,
                                             "CREATE TABLE prefs (k TEXT, v); PRAGMA application_id = 1347178579;"
                                             "PRAGMA user_version = 1;");
                                 }},
                      DamageCase{"NewerSchemaVersion",
                                 [](const std::string& p) {
                                     RawExec(p,
                                             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                             "INSERT INTO prefs VALUES ('level', 30);"
                                             "PRAGMA application_id = 1347178579; PRAGMA user_version = 2;");
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ASecondDamageInTheSameSecondNeverOverwritesTheFirstCopy) {
    ScratchDir::Write(path, std::string(2048, 'a'));
    ASSERT_NE(Open(), nullptr);
    ScratchDir::Write(path, std::string(2048, 'b'));
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string first = path + ".damaged-20260314T092653Z";
    EXPECT_EQ(store->MovedAsidePath(), first + "-2");
    EXPECT_EQ(ScratchDir::Read(first), std::string(2048, 'a'));
    EXPECT_EQ(ScratchDir::Read(first + "-2"), std::string(2048, 'b'));
}

TEST_F(StoreTest, TheLogOfADamagedFileMovesWithItAndIsNotReplayedIntoTheFreshStore) {
    ScratchDir::Write(path, std::string(4096, 'g'));
    ScratchDir::Write(path + "-wal", "left over from the damaged file");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string aside = store->MovedAsidePath();
    EXPECT_EQ(ScratchDir::Read(aside + "-wal"), "left over from the damaged file");
    EXPECT_FALSE(store->HasKey("level"));
}

struct UnusableCase {
    const char* name;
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

    capture.Clear();
    auto fallback = SqlitePreferenceStore::OpenOrInMemory({.path = target, .log = &log, .clock = &clock});
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "keeping the profile in memory"));
    fallback->SetInt("level", 2);
    EXPECT_EQ(fallback->GetInt("level"), 2);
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
    EXPECT_EQ(first->GetString("gameData"), "{}");
}

TEST_F(StoreTest, WritesSurviveTheProcessBeingKilledRightAfterThem) {
    { ASSERT_NE(Open(), nullptr); }  // the schema exists before the child starts
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No gtest in here: write, then die without closing anything or running exit code.
        Log childLog;
        auto store = SqlitePreferenceStore::Open({.path = path, .log = &childLog});
        if (!store) _exit(2);
        store->SetInt("level", 17);
        store->SetString("gameData", "snapshot");
        store->SetInt("diamond", 5);
        store->DeleteKey("diamond");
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
