// The settings store kept in one SQLite file in the user's data directory. Every write is its
// own committed transaction, so a write that returned survives the game being killed.
// The app opens it at start-up and sets it as the current store; nothing else includes SQLite.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public SettingsStore {
 public:
  /// Name of the store's file inside the data directory.
  static constexpr const char* kFileName = "settings.db";

  /// How long a call waits for another connection that holds the file before failing.
  static constexpr std::chrono::milliseconds kBusyTimeout{5000};

  /// Opens `file`, creating it when missing. Throws std::runtime_error naming the file when it
  /// cannot be opened or written, is not a database, is damaged, holds another layout (another
  /// program's tables) or stays in use by another copy of the game for `busyTimeout`; the file
  /// is then left as it was.
  explicit SqliteStore(const std::filesystem::path& file,
                       std::chrono::milliseconds busyTimeout = kBusyTimeout);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// Reads never throw: a failing read is logged as an error and gives the default.
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  /// Writes throw StoreWriteError when the value could not be committed.
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  /// One SQLite transaction; rolled back (and the error rethrown) when a write in it fails.
  void WriteTogether(const std::function<void()>& writes) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  // One stored row: its kind tag and the value in SQLite's own storage class.
  struct Stored {
    int64_t kind = -1;
    int type = 0;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
  };

  void Configure(std::chrono::milliseconds busyTimeout);
  /// Runs a one-row query; its result code (SQLITE_ROW when it gave a row, the first column's
  /// text then in `answer`, else SQLite's message).
  int QueryText(const char* sql, std::string& answer);
  /// Throws the opening error for result `rc`: "in use" when another connection holds the file.
  [[noreturn]] void FailOpen(int rc, std::string_view what, std::string_view cause) const;
  std::string InUse() const;
  sqlite3_stmt* Prepare(const char* sql);
  /// False when the key is absent or the read failed (the failure is logged).
  bool Lookup(std::string_view key, Stored& out) const;
  /// Binds `key` and `kind` to the upsert; the caller binds the value at 3 and steps.
  sqlite3_stmt* BeginUpsert(std::string_view key, int64_t kind);
  /// Runs a write statement already bound; throws naming the key when it does not complete.
  void StepWrite(sqlite3_stmt* statement, std::string_view verb, std::string_view key);
  /// Runs a statement with no result inside the write path; throws StoreWriteError.
  void ExecWrite(const char* sql, std::string_view what);
  [[noreturn]] void ThrowWrite(int rc, std::string_view verb, std::string_view key) const;
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once, reset after every use.
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool inTransaction_ = false;
};

}  // namespace platform
