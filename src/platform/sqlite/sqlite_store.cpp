// SQLite backend of the settings store: one table of (key, kind, value), WAL journal, every
// write committed on its own. Only prepared statements with bound values touch the file.
// Opened by the app at start-up; tests open it on temporary files.
#include "platform/sqlite/sqlite_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/services/log.h"
#include "platform/store/store_write_error.h"

namespace platform {
namespace {

// Kind tags of the rows; the value column holds the matching SQLite storage class.
constexpr int64_t kKindInt = 0;
constexpr int64_t kKindFloat = 1;
constexpr int64_t kKindString = 2;

// Resets and unbinds a statement when a call leaves, so cached statements never hold a lock
// or a pointer into a caller's text.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Text is bound without a copy (the statement is reset before the call returns). An empty
// view may have no data pointer, which SQLite would take for NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                           static_cast<int>(text.size()), nullptr);
}

// Busy and locked both mean another connection holds the file: in practice another copy of
// the game (or a tool) that has it open.
bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
    : file_(file) {
  const int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string cause = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    throw std::runtime_error(
        fmt::format("cannot open the settings store '{}': {}", file_.string(), cause));
  }
  try {
    Configure(busyTimeout);
  } catch (...) {
    Close();
    throw;
  }
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // The last connection to close folds the WAL back into the file.
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Configure(std::chrono::milliseconds busyTimeout) {
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game writing at the same moment holds the file for a few milliseconds:
  // wait for it instead of failing the write.
  const auto timeoutMs = std::clamp<std::chrono::milliseconds::rep>(
      busyTimeout.count(), 0, std::numeric_limits<int>::max());
  sqlite3_busy_timeout(db_, static_cast<int>(timeoutMs));
  if (sqlite3_db_readonly(db_, "main") == 1) {
    throw std::runtime_error(fmt::format(
        "the settings store '{}' is read-only; progress could not be saved", file_.string()));
  }

  // Everything is checked by reading before anything is written, so a file we refuse (another
  // program's, or damaged) is left exactly as it was.
  std::string answer;
  int rc = QueryText(
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", answer);
  if (rc != SQLITE_ROW) FailOpen(rc, "is not a usable database", answer);
  const bool hasTable = answer != "0";
  rc = QueryText("PRAGMA quick_check", answer);
  if (rc != SQLITE_ROW || answer != "ok") FailOpen(rc, "is damaged", answer);
  if (hasTable) {
    sqlite3_finalize(Prepare("SELECT key, kind, value FROM settings"));
  } else {
    // A database that already holds tables but none of ours is another program's file.
    rc = QueryText(
        "SELECT ifnull(group_concat(name, ', '), '') FROM sqlite_master "
        "WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        answer);
    if (rc != SQLITE_ROW) FailOpen(rc, "is not a usable database", answer);
    if (!answer.empty()) {
      throw std::runtime_error(fmt::format(
          "the settings store '{}' has an unexpected layout: it holds other tables ({}) and no "
          "settings table, so it belongs to another program and was left as it was",
          file_.string(), answer));
    }
  }

  // WAL with synchronous=NORMAL: a commit has reached the WAL file through the OS when the write
  // returns, so killing the process loses nothing and cannot damage the file; only a power cut
  // may roll back the last few commits (still without damage). FULL would add an fsync to every
  // write, which on phone storage stalls frames while coins are credited one icon at a time.
  rc = QueryText("PRAGMA journal_mode=WAL", answer);
  if (rc != SQLITE_ROW) FailOpen(rc, "cannot be set up", answer);
  const char* sync = "PRAGMA synchronous=NORMAL";
  if (answer != "wal") {
    Log::Warning(fmt::format(
        "settings store '{}': the WAL journal is not available here; syncing every write instead",
        file_.string()));
    sync = "PRAGMA synchronous=FULL";
  }
  rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS settings ("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) FailOpen(rc, "cannot be set up", sqlite3_errmsg(db_));
  select_ = Prepare("SELECT kind, value FROM settings WHERE key = ?1");
  upsert_ = Prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
  delete_ = Prepare("DELETE FROM settings WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM settings");
}

int SqliteStore::QueryText(const char* sql, std::string& answer) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    answer = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    answer = sqlite3_errmsg(db_);
  }
  sqlite3_finalize(statement);
  return rc;
}

void SqliteStore::FailOpen(int rc, std::string_view what, std::string_view cause) const {
  if (IsBusy(rc)) throw std::runtime_error(InUse());
  throw std::runtime_error(
      fmt::format("the settings store '{}' {}: {}", file_.string(), what, cause));
}

std::string SqliteStore::InUse() const {
  return fmt::format(
      "the settings store '{}' is in use by another copy of the game (or another program); "
      "close it and try again",
      file_.string());
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
      SQLITE_OK) {
    // Most often a file of this name made by something else, with another table layout.
    throw std::runtime_error(fmt::format("the settings store '{}' has an unexpected layout: {}",
                                         file_.string(), sqlite3_errmsg(db_)));
  }
  return statement;
}

bool SqliteStore::Lookup(std::string_view key, Stored& out) const {
  ResetOnExit reset(select_);
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    Log::Error(fmt::format("settings store '{}': cannot read '{}': {}", file_.string(), key,
                           sqlite3_errstr(rc)));
    return false;
  }
  out.kind = sqlite3_column_int64(select_, 0);
  out.type = sqlite3_column_type(select_, 1);
  if (out.type == SQLITE_INTEGER) out.integer = sqlite3_column_int64(select_, 1);
  if (out.type == SQLITE_FLOAT) out.real = sqlite3_column_double(select_, 1);
  if (out.type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    out.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
  }
  return true;
}

bool SqliteStore::HasKey(std::string_view key) const {
  Stored stored;
  return Lookup(key, stored);
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) const {
  Stored stored;
  if (!Lookup(key, stored) || stored.kind != kKindInt || stored.type != SQLITE_INTEGER) {
    return defaultValue;
  }
  // Only an edited file can hold a wider number; it is not this key's value.
  if (stored.integer < std::numeric_limits<int32_t>::min() ||
      stored.integer > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(stored.integer);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
  Stored stored;
  if (!Lookup(key, stored) || stored.kind != kKindFloat) return defaultValue;
  // SQLite keeps a bound NaN as NULL.
  if (stored.type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  if (stored.type != SQLITE_FLOAT) return defaultValue;
  if (std::isfinite(stored.real) &&
      std::fabs(stored.real) > static_cast<double>(std::numeric_limits<float>::max())) {
    return defaultValue;
  }
  return static_cast<float>(stored.real);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Stored stored;
  if (!Lookup(key, stored) || stored.kind != kKindString || stored.type != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return std::move(stored.text);
}

sqlite3_stmt* SqliteStore::BeginUpsert(std::string_view key, int64_t kind) {
  if (BindText(upsert_, 1, key) != SQLITE_OK || sqlite3_bind_int64(upsert_, 2, kind) != SQLITE_OK) {
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    throw StoreWriteError(fmt::format("settings store '{}': cannot write '{}': {}", file_.string(),
                                      key, sqlite3_errmsg(db_)),
                          false);
  }
  return upsert_;
}

void SqliteStore::ThrowWrite(int rc, std::string_view verb, std::string_view key) const {
  const std::string cause = IsBusy(rc) ? InUse() : sqlite3_errstr(rc);
  throw StoreWriteError(
      fmt::format("settings store '{}': cannot {} '{}': {}", file_.string(), verb, key, cause),
      (rc & 0xff) == SQLITE_FULL);
}

void SqliteStore::StepWrite(sqlite3_stmt* statement, std::string_view verb, std::string_view key) {
  ResetOnExit reset(statement);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ThrowWrite(rc, verb, key);
}

void SqliteStore::ExecWrite(const char* sql, std::string_view what) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ThrowWrite(sqlite3_extended_errcode(db_), what, "several keys together");
}

void SqliteStore::WriteTogether(const std::function<void()>& writes) {
  if (inTransaction_) {
    writes();
    return;
  }
  // IMMEDIATE takes the write lock now, so the first write inside cannot meet a busy file.
  ExecWrite("BEGIN IMMEDIATE", "begin writing");
  inTransaction_ = true;
  try {
    writes();
    ExecWrite("COMMIT", "commit");
  } catch (...) {
    inTransaction_ = false;
    // A failed COMMIT may already have rolled back; then this does nothing.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  inTransaction_ = false;
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  sqlite3_stmt* statement = BeginUpsert(key, kKindInt);
  sqlite3_bind_int64(statement, 3, value);
  StepWrite(statement, "write", key);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  sqlite3_stmt* statement = BeginUpsert(key, kKindFloat);
  sqlite3_bind_double(statement, 3, static_cast<double>(value));
  StepWrite(statement, "write", key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = BeginUpsert(key, kKindString);
  if (BindText(statement, 3, value) != SQLITE_OK) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw StoreWriteError(
        fmt::format("settings store '{}': the value for '{}' is too long", file_.string(), key),
        false);
  }
  StepWrite(statement, "write", key);
}

void SqliteStore::DeleteKey(std::string_view key) {
  if (BindText(delete_, 1, key) != SQLITE_OK) {
    sqlite3_clear_bindings(delete_);
    return;  // a key that long cannot be stored either
  }
  StepWrite(delete_, "delete", key);
}

void SqliteStore::DeleteAll() { StepWrite(deleteAll_, "delete", "every key"); }

}  // namespace platform
