/*
 * Silences and captures the log and seeds the random source before building the engine, so that
 * what the engine logs or draws while it is built is under control too; frames then advance by a
 * fixed step.
 */
#include "support/core_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/services/log.h"
#include "platform/services/random.h"

namespace testing_support {

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("PUNCHLINE_ASSETS_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(PUNCHLINE_TEST_ASSETS_DIR);
}

int BuildIndexOf(const platform::Engine& engine, std::string_view path) {
  const auto& list = engine.buildList();
  const auto it = std::find(list.begin(), list.end(), path);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

CoreFixture::CoreFixture() {
  platform::Log::SetConsoleEnabled(false);
  platform::Log::StartCapture();
  platform::Log::ClearCaptured();
  platform::Random::Seed(12345);
  engine = std::make_unique<platform::Engine>(AssetsDir());
}

// Does nothing if a derived fixture has already reset the engine to end it before its own members.
CoreFixture::~CoreFixture() { engine.reset(); }

void CoreFixture::RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine->Frame(kFrameSeconds);
}

}  // namespace testing_support
