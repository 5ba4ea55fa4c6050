// The persistent key-value settings store of ints, floats and strings. A typed read of a key
// stored as another type gives the default. Game code reaches the store only through this
// interface; the app picks the SQLite backend, tests the in-memory one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  /// Each write is committed when the call returns: it survives the game being killed.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// Runs `writes` (calls of this store's setters) as one commit: a kill at any moment leaves
  /// all of them stored or none. A call inside another joins it. A store whose writes cannot
  /// be torn apart by a kill (the in-memory one) just runs them.
  virtual void WriteTogether(const std::function<void()>& writes) { writes(); }

  /// The store game code uses (set by the app or a test fixture); never null once set.
  static SettingsStore& Current();
  static void SetCurrent(SettingsStore* store);
};

}  // namespace platform
