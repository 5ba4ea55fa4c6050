// An in-memory settings store that refuses every write while `refusing` is set, as a full disk
// does: the write throws and nothing changes. Reads always work.
#pragma once

#include <string>

#include "platform/null/in_memory_store.h"
#include "platform/store/store_write_error.h"

namespace testing_support {

class RefusingStore final : public platform::SettingsStore {
 public:
  bool refusing = false;
  int refused = 0;  // writes refused so far
  platform::InMemoryStore values;

  bool HasKey(std::string_view key) const override { return values.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t d = 0) const override {
    return values.GetInt(key, d);
  }
  float GetFloat(std::string_view key, float d = 0.0f) const override {
    return values.GetFloat(key, d);
  }
  std::string GetString(std::string_view key, std::string_view d = {}) const override {
    return values.GetString(key, d);
  }
  void SetInt(std::string_view key, int32_t v) override {
    Check(key);
    values.SetInt(key, v);
  }
  void SetFloat(std::string_view key, float v) override {
    Check(key);
    values.SetFloat(key, v);
  }
  void SetString(std::string_view key, std::string_view v) override {
    Check(key);
    values.SetString(key, v);
  }
  void DeleteKey(std::string_view key) override {
    Check(key);
    values.DeleteKey(key);
  }
  void DeleteAll() override {
    Check("every key");
    values.DeleteAll();
  }

 private:
  void Check(std::string_view key) {
    if (!refusing) return;
    ++refused;
    throw platform::StoreWriteError(
        "cannot write '" + std::string(key) + "': database or disk is full", true);
  }
};

}  // namespace testing_support
