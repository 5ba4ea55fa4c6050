// DebugShapes' recorded lines and spheres, kept until the drawer (or a test) clears them.
#include "platform/render/debug_shapes.h"

#include "platform/core/engine.h"

namespace platform {
namespace {

struct Recorded {
  std::vector<DebugShapes::Line> lines;
  std::vector<DebugShapes::Sphere> spheres;
};

Recorded& Store() {
  static Recorded recorded;
  return recorded;
}

}  // namespace

bool DebugShapes::recording() { return Engine::HasCurrent() && Engine::Current().debugShapes(); }

void DebugShapes::DrawLine(glm::vec3 from, glm::vec3 to, Color color) {
  if (recording()) Store().lines.push_back({from, to, color});
}

void DebugShapes::DrawRay(glm::vec3 origin, glm::vec3 direction, Color color) {
  DrawLine(origin, origin + direction, color);
}

void DebugShapes::DrawSphere(glm::vec3 center, float radius, Color color) {
  if (recording()) Store().spheres.push_back({center, radius, color});
}

const std::vector<DebugShapes::Line>& DebugShapes::lines() { return Store().lines; }
const std::vector<DebugShapes::Sphere>& DebugShapes::spheres() { return Store().spheres; }

void DebugShapes::Clear() {
  Store().lines.clear();
  Store().spheres.clear();
}

}  // namespace platform
