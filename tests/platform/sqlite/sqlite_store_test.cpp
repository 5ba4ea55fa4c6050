// SqliteStore: the settings-store contract on a real file, values kept across reopening, and
// files it must refuse (clearly, without touching them).
#include "platform/sqlite/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/null/settings_store_contract.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on the file with SQLite directly, as another program (or an editing user) would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A connection of another process-like owner that holds the file's lock until it goes away.
class LockHolder {
 public:
  LockHolder(const fs::path& file, const char* sql) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  void Release() {
    if (db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

constexpr std::chrono::milliseconds kShortWait{20};

// Expects opening `file` to fail with a message that names the file and contains `cause`.
void ExpectRefused(const fs::path& file, const std::string& cause,
                   std::chrono::milliseconds busyTimeout = SqliteStore::kBusyTimeout) {
  try {
    SqliteStore store(file, busyTimeout);
    ADD_FAILURE() << "opened " << file;
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(cause), std::string::npos) << message;
  }
}

class SqliteStoreFile : public ::testing::Test {
 protected:
  testing_support::ScratchDir scratch{"sqlite"};
  const fs::path dir = scratch.path();
  const fs::path file = dir / SqliteStore::kFileName;
};

TEST_F(SqliteStoreFile, ValuesAndKindsSurviveReopening) {
  {
    SqliteStore store(file);
    store.SetInt("Stat_Rate", 12);
    store.SetFloat("soundVolume", 0.3f);
    store.SetString("Currency_Coins", "9007199254740993");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
  }
  SqliteStore store(file);
  EXPECT_EQ(store.GetInt("Stat_Rate"), 12);
  EXPECT_EQ(store.GetFloat("soundVolume"), 0.3f);
  EXPECT_EQ(store.GetString("Currency_Coins"), "9007199254740993");
  EXPECT_EQ(store.GetInt("soundVolume", -1), -1);  // kind kept too
  EXPECT_FALSE(store.HasKey("gone"));

  // The journal is the write-ahead log, which the kill guarantee relies on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  sqlite3_finalize(mode);
  sqlite3_close(db);
}

TEST_F(SqliteStoreFile, WritesTogetherAreStoredTogetherOrNotAtAll) {
  {
    SqliteStore store(file);
    store.SetInt("fakeLevel", 7);
    EXPECT_THROW(store.WriteTogether([&] {
      store.SetInt("fakeLevel", 8);
      store.WriteTogether([&] { store.SetInt("lastPlayedLevel", 8); });
      throw std::runtime_error("stopped half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("fakeLevel"), 7);
    EXPECT_FALSE(store.HasKey("lastPlayedLevel"));
    store.WriteTogether([&] {
      store.SetInt("fakeLevel", 9);
      store.SetInt("lastPlayedLevel", 9);
    });
  }
  SqliteStore store(file);
  EXPECT_EQ(store.GetInt("fakeLevel"), 9);
  EXPECT_EQ(store.GetInt("lastPlayedLevel"), 9);
  store.SetInt("after", 1);  // the store is not left inside a transaction
  EXPECT_TRUE(store.HasKey("after"));
}

TEST_F(SqliteStoreFile, EditedRowsThatBreakTheKindGiveTheDefault) {
  { SqliteStore store(file); }
  RunSql(file,
         "INSERT INTO settings VALUES ('wide', 0, 1099511627776);"  // int kind beyond 32 bits
         "INSERT INTO settings VALUES ('huge', 1, 1e300);"          // float kind beyond float
         "INSERT INTO settings VALUES ('odd', 7, 'x');"             // unknown kind
         "INSERT INTO settings VALUES ('mixed', 0, 'text');");      // int kind holding text
  SqliteStore store(file);
  EXPECT_EQ(store.GetInt("wide", -1), -1);
  EXPECT_EQ(store.GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("odd", "d"), "d");
  EXPECT_EQ(store.GetInt("mixed", -1), -1);
  EXPECT_TRUE(store.HasKey("odd"));
}

TEST_F(SqliteStoreFile, RefusesFilesItCannotUseAndLeavesThemAlone) {
  std::ofstream(file, std::ios::binary) << std::string(4096, 'Z');
  ExpectRefused(file, "not a usable database");
  EXPECT_EQ(ReadBytes(file), std::string(4096, 'Z'));

  ExpectRefused(dir, "cannot open");  // a directory
  ExpectRefused(dir / "missing" / "settings.db", "cannot open");

  const fs::path foreign = dir / "foreign.db";
  RunSql(foreign,
         "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES "
         "('keep', x'01');");
  const std::string before = ReadBytes(foreign);
  ExpectRefused(foreign, "unexpected layout");
  EXPECT_EQ(ReadBytes(foreign), before);
}

TEST_F(SqliteStoreFile, RefusesAnotherProgramsDatabaseUntouched) {
  // Another program's file under our name: its own tables, no settings table.
  RunSql(file,
         "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 3);"
         "CREATE TABLE meta (k TEXT);");
  const std::string before = ReadBytes(file);
  ExpectRefused(file, "another program");
  ExpectRefused(file, "scores");
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  EXPECT_FALSE(fs::exists(file.string() + "-shm"));

  // An empty database (no tables at all) is ours to set up.
  const fs::path empty = dir / "empty.db";
  RunSql(empty, "PRAGMA user_version = 0;");
  SqliteStore store(empty);
  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SqliteStoreFile, AStoreHeldByAnotherCopySaysSo) {
  { SqliteStore store(file); }
  {
    // Another copy holding the whole file: even reading it is refused.
    LockHolder other(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");
    ExpectRefused(file, "in use by another copy of the game", kShortWait);
  }
  SqliteStore store(file, kShortWait);
  store.SetInt("kept", 1);
  {
    // Another copy in the middle of a write: ours gives up after the wait, naming the cause.
    LockHolder other(file, "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('x', 0, 1);");
    try {
      store.SetInt("blocked", 2);
      ADD_FAILURE() << "wrote while another copy held the file";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("in use by another copy of the game"),
                std::string::npos)
          << error.what();
    }
    EXPECT_EQ(store.GetInt("kept"), 1);  // reads still go on
  }
  store.SetInt("blocked", 2);
  EXPECT_EQ(store.GetInt("blocked"), 2);
}

TEST_F(SqliteStoreFile, WaitsForAShortLockInsteadOfFailing) {
  SqliteStore store(file);
  LockHolder other(file, "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('x', 0, 1);");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.Release();
  });
  EXPECT_NO_THROW(store.SetInt("after", 3));
  release.join();
  EXPECT_EQ(store.GetInt("after"), 3);
  EXPECT_EQ(store.GetInt("x"), 1);
}

TEST_F(SqliteStoreFile, RefusesADamagedFile) {
  {
    SqliteStore store(file);
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // Scribble over the second and third pages, leaving the header page whole.
  for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  ExpectRefused(file, "");
  EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
}  // namespace platform

namespace store_contract {

// The contract test's folder: made with its store, gone at its cleanup.
std::optional<testing_support::ScratchDir> contractDir;

INSTANTIATE_TEST_SUITE_P(Sqlite, SettingsStoreContract,
                         ::testing::Values(StoreMaker{
                             "SqliteStore",
                             []() -> std::unique_ptr<platform::SettingsStore> {
                               return std::make_unique<platform::SqliteStore>(
                                   contractDir.emplace("sqlite_contract").path() /
                                   platform::SqliteStore::kFileName);
                             },
                             [] { contractDir.reset(); }}),
                         MakerName);

}  // namespace store_contract
