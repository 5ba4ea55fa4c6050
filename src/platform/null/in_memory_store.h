// The in-memory settings store for tests and headless runs: same typed rules as the SQLite one.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/settings_store.h"

namespace platform {

// Maps a key to one value tagged with its type; a setter replaces both, so after SetFloat on a
// key, GetInt for it returns the default rather than a converted number.
class InMemoryStore final : public SettingsStore {
 public:
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  // std::less<> lets lookups compare a string_view with the stored keys without building a
  // std::string first.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
