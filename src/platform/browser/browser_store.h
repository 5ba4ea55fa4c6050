// The settings store kept in the browser's local storage, one entry per key under a prefix of
// ours. Local storage writes synchronously, so a write that returned is kept when the page is
// closed. Values carry their type ("i", "f" or "s" before the value); an entry that is damaged
// or not ours reads as absent. Keys and values travel byte for byte (one character per byte),
// so any text round-trips.
#pragma once

#include <optional>
#include <string>

#include "platform/store/settings_store.h"

namespace platform {

class BrowserStore final : public SettingsStore {
 public:
  /// Prefix of this game's entries, so other pages of the same site keep theirs.
  static constexpr const char* kPrefix = "punchline/";

  /// Throws std::runtime_error when the page has no usable local storage (a private window
  /// that refuses it, or node without one).
  BrowserStore();

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  /// Writes throw std::runtime_error when the browser refused the value (storage full).
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  /// Deletes this game's entries only.
  void DeleteAll() override;

 private:
  // A stored entry read back: its type letter and the value text after it.
  struct Entry {
    char type = 0;
    std::string value;
  };
  /// The entry when it is there and well formed: a known type letter whose value parses.
  static std::optional<Entry> Read(std::string_view key);
  static void Write(std::string_view key, char type, std::string_view value);
};

}  // namespace platform
