// A test engine on the core alone: assets from the source tree, a fixed 60 Hz clock, a seeded
// random source and a log that captures instead of printing; no system and no game type. The
// game's fixture (engine_fixture.h) builds on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/engine.h"

namespace testing_support {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture();
  ~CoreFixture() override;

  /// Runs `n` frames of 1/60 s.
  void RunFrames(int n);
  platform::Scene& scene() { return engine->scene(); }

  std::unique_ptr<platform::Engine> engine;
};

/// The assets folder of the source tree (PUNCHLINE_ASSETS_DIR, set by ctest).
std::filesystem::path AssetsDir();

/// The build index of the scene file `path` ("scenes/gallery.json"), or -1: tests find scenes by
/// name, so the build list may be reordered.
int BuildIndexOf(const platform::Engine& engine, std::string_view path);

}  // namespace testing_support
