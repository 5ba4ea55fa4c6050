#include "support/engine_fixture.h"

#include <cstdlib>

#include "app/engine_wiring.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace testing_support {

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("PUNCHLINE_ASSETS_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(PUNCHLINE_TEST_ASSETS_DIR);
}

EngineFixture::EngineFixture() {
  platform::Log::SetConsoleEnabled(false);
  platform::Log::StartCapture();
  platform::Log::ClearCaptured();
  platform::Random::Seed(12345);
  platform::SettingsStore::SetCurrent(&store);
  app::RegisterAllTypes();
  engine = std::make_unique<platform::Engine>(AssetsDir());
}

EngineFixture::~EngineFixture() {
  engine.reset();
  platform::SettingsStore::SetCurrent(nullptr);
}

void EngineFixture::RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine->Frame(kFrameSeconds);
}

}  // namespace testing_support
