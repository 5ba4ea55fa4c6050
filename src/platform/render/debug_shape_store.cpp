/*
 * Finds an engine's debug shape store, or adds one, and returns a reference the engine owns.
 */
#include "platform/render/debug_shape_store.h"

#include <memory>

#include "platform/core/engine.h"

namespace platform {

DebugShapeStore& DebugShapeStore::Of(Engine& engine) {
  if (auto* store = engine.GetSystem<DebugShapeStore>()) return *store;
  return engine.AddSystem(std::make_unique<DebugShapeStore>());
}

}  // namespace platform
