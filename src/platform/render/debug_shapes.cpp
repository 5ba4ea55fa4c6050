// DebugShapes' front door: shapes go to the current engine's DebugShapeStore, which empties
// itself as each frame starts, so a headless run (no drawer to clear them) holds one frame's
// shapes at most.
#include "platform/render/debug_shapes.h"

#include "platform/core/engine.h"
#include "platform/render/debug_shape_store.h"

namespace platform {
namespace {

// The current engine's store when it has one; nothing is made just to read.
DebugShapeStore* ExistingStore() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<DebugShapeStore>() : nullptr;
}

template <class T>
const std::vector<T>& Empty() {
  static const std::vector<T> none;
  return none;
}

}  // namespace

bool DebugShapes::recording() { return Engine::HasCurrent() && Engine::Current().debugShapes(); }

void DebugShapes::DrawLine(glm::vec3 from, glm::vec3 to, Color color) {
  if (recording()) DebugShapeStore::Of(Engine::Current()).lines().push_back({from, to, color});
}

void DebugShapes::DrawRay(glm::vec3 origin, glm::vec3 direction, Color color) {
  DrawLine(origin, origin + direction, color);
}

void DebugShapes::DrawSphere(glm::vec3 center, float radius, Color color) {
  if (recording()) {
    DebugShapeStore::Of(Engine::Current()).spheres().push_back({center, radius, color});
  }
}

const std::vector<DebugShapes::Line>& DebugShapes::lines() {
  DebugShapeStore* store = ExistingStore();
  return store ? store->lines() : Empty<Line>();
}

const std::vector<DebugShapes::Sphere>& DebugShapes::spheres() {
  DebugShapeStore* store = ExistingStore();
  return store ? store->spheres() : Empty<Sphere>();
}

void DebugShapes::Clear() {
  if (DebugShapeStore* store = ExistingStore()) store->Clear();
}

}  // namespace platform
