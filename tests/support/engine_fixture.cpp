#include "support/engine_fixture.h"

#include "app/engine_wiring.h"

namespace testing_support {

EngineFixture::EngineFixture() {
  platform::SettingsStore::SetCurrent(&store);
  // The program's wiring; tests of physics add the world themselves.
  app::WireEngine(*engine, {.physics = false});
}

EngineFixture::~EngineFixture() {
  // The engine goes while the store is still current; the pointer is then cleared because `store`
  // is destroyed right after this body.
  engine.reset();
  platform::SettingsStore::SetCurrent(nullptr);
}

}  // namespace testing_support
