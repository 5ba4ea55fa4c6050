// DebugShapes' recorded lines and spheres, kept until the drawer (or a test) clears them. With no
// drawer (headless) nobody clears: the first shape of a new frame drops the older frame's shapes,
// so the record never holds more than one frame's worth.
#include "platform/render/debug_shapes.h"

#include "platform/core/engine.h"

namespace platform {
namespace {

struct Recorded {
  std::vector<DebugShapes::Line> lines;
  std::vector<DebugShapes::Sphere> spheres;
  const Engine* engine = nullptr;  // whose frame the shapes belong to
  long long frame = -1;
};

Recorded& Store() {
  static Recorded recorded;
  return recorded;
}

// The store, emptied first when its shapes are from an earlier frame. Only called while recording.
Recorded& StoreForThisFrame() {
  Recorded& r = Store();
  Engine& e = Engine::Current();
  const long long frame = e.clock().frameCount();
  if (r.engine != &e || r.frame != frame) {
    r.lines.clear();
    r.spheres.clear();
    r.engine = &e;
    r.frame = frame;
  }
  return r;
}

}  // namespace

bool DebugShapes::recording() { return Engine::HasCurrent() && Engine::Current().debugShapes(); }

void DebugShapes::DrawLine(glm::vec3 from, glm::vec3 to, Color color) {
  if (recording()) StoreForThisFrame().lines.push_back({from, to, color});
}

void DebugShapes::DrawRay(glm::vec3 origin, glm::vec3 direction, Color color) {
  DrawLine(origin, origin + direction, color);
}

void DebugShapes::DrawSphere(glm::vec3 center, float radius, Color color) {
  if (recording()) StoreForThisFrame().spheres.push_back({center, radius, color});
}

const std::vector<DebugShapes::Line>& DebugShapes::lines() { return Store().lines; }
const std::vector<DebugShapes::Sphere>& DebugShapes::spheres() { return Store().spheres; }

void DebugShapes::Clear() {
  Store().lines.clear();
  Store().spheres.clear();
}

}  // namespace platform
