// The game's test engine: the core fixture's engine wired as the program wires it (every type
// and system, null renderer and sound, no physics world unless a test adds one), with an
// in-memory settings store.
#pragma once

#include "platform/null/in_memory_store.h"
#include "support/core_fixture.h"

namespace testing_support {

class EngineFixture : public CoreFixture {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  platform::InMemoryStore store;
};

}  // namespace testing_support
