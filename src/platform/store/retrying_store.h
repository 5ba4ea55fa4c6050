// The store the game writes through: it forwards to the real store, and a write the real store
// refuses (a full disk, a file another program holds) is kept in memory instead of stopping
// the game. Reads see kept values first, so play goes on with them; every later write (and
// Retry) tries again to commit everything kept, in one commit. The first refusal of a spell is
// logged once, and so is the end of it.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/settings_store.h"

namespace platform {

class RetryingStore final : public SettingsStore {
 public:
  /// The text logged once when a refusal starts because the disk is full.
  static constexpr const char* kDiskFullMessage = "progress cannot be saved: the disk is full";

  explicit RetryingStore(SettingsStore& inner) : inner_(inner) {}

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  /// Never throw for a refused write: the value is kept and written later.
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  /// The writes are kept together and committed together, with whatever was kept before.
  void WriteTogether(const std::function<void()>& writes) override;

  /// Tries again to commit what is kept; true when nothing is left waiting.
  bool Retry();
  /// Keys whose latest value has not reached the real store.
  size_t waitingCount() const { return waiting_.size(); }

 private:
  // A kept write: a value, or a deletion.
  struct Deleted {};
  using Value = std::variant<int32_t, float, std::string, Deleted>;

  const Value* Kept(std::string_view key) const;
  void Keep(std::string_view key, Value value);

  SettingsStore& inner_;
  std::map<std::string, Value, std::less<>> waiting_;
  int depth_ = 0;
  bool refusing_ = false;
};

}  // namespace platform
