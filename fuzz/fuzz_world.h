// The process-wide set-up every fuzz target runs in: every game and test component type
// registered, an in-memory settings store, a seeded random source, a silent log, and a scratch
// copy of the assets folder (plus a few fixed prefabs and tables) that targets write inputs into.
// Made once by LLVMFuzzerInitialize; the scratch folder goes when the process ends normally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"

class FuzzWorld {
 public:
  /// The one world of this process, made on first use.
  static FuzzWorld& Get();
  ~FuzzWorld();
  FuzzWorld(const FuzzWorld&) = delete;
  FuzzWorld& operator=(const FuzzWorld&) = delete;

  platform::Engine& engine() { return *engine_; }
  /// A new engine over the same assets: nothing cached from earlier inputs (parsed prefabs).
  platform::Engine& FreshEngine();
  platform::InMemoryStore& store() { return store_; }
  /// The scratch assets folder the engine reads.
  const std::filesystem::path& assets() const { return assets_; }
  /// Replaces assets/<relative> with the given bytes.
  void WriteAsset(const std::string& relative, std::string_view bytes) const;

  /// Aborts with `what` when `holds` is false: a broken promise counts as a crash.
  static void Check(bool holds, const char* what);

 private:
  FuzzWorld();

  std::filesystem::path assets_;
  platform::InMemoryStore store_;
  std::unique_ptr<platform::Engine> engine_;
};

/// The text of one fuzz input.
inline std::string_view InputText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
