// A test engine: assets from the source tree, a fixed 60 Hz clock, an in-memory settings store,
// a seeded random source and a log that captures instead of printing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"

namespace testing_support {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  /// Runs `n` frames of 1/60 s.
  void RunFrames(int n);
  platform::Scene& scene() { return engine->scene(); }

  platform::InMemoryStore store;
  std::unique_ptr<platform::Engine> engine;
};

/// The assets folder of the source tree (PUNCHLINE_ASSETS_DIR, set by ctest).
std::filesystem::path AssetsDir();

/// The build index of the scene file `path` ("scenes/gallery.json"), or -1: tests find scenes by
/// name, so the build list may be reordered.
int BuildIndexOf(const platform::Engine& engine, std::string_view path);

}  // namespace testing_support
