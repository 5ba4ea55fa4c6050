// The settings store kept in one SQLite file in the user's data directory. Every write is its
// own committed transaction, so a write that returned survives the game being killed.
// The app opens it at start-up and sets it as the current store; nothing else includes SQLite.
#pragma once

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

  /// Opens `file`, creating it when missing. Throws std::runtime_error naming the file when it
  /// cannot be opened or written, is not a database, is damaged or holds another layout; the
  /// file is then left as it was.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// Reads never throw: a failing read is logged as an error and gives the default.
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  /// Writes throw std::runtime_error when the value could not be committed.
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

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

  void Configure();
  /// Runs a one-row query; false with SQLite's message in `answer` when it gave no row.
  bool QueryText(const char* sql, std::string& answer);
  [[noreturn]] void Fail(std::string_view what) const;
  sqlite3_stmt* Prepare(const char* sql);
  /// False when the key is absent or the read failed (the failure is logged).
  bool Lookup(std::string_view key, Stored& out) const;
  /// Binds `key` and `kind` to the upsert; the caller binds the value at 3 and steps.
  sqlite3_stmt* BeginUpsert(std::string_view key, int64_t kind);
  /// Runs a write statement already bound; throws naming the key when it does not complete.
  void StepWrite(sqlite3_stmt* statement, std::string_view verb, std::string_view key);
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once, reset after every use.
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace platform
