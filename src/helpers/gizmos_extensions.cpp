// GizmosExtensions' boxes and axis lines, made of debug lines.
#include "helpers/gizmos_extensions.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"
#include "platform/render/debug_shapes.h"

namespace Velka::Helpers {

void GizmosExtensions::DrawCube(glm::vec3 pos, glm::vec3 scale, glm::quat rot,
                                platform::Color color) {
  using platform::DebugShapes;
  if (!DebugShapes::recording()) return;
  glm::vec3 half = scale * 0.5f;
  auto corner = [&](int i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
    // The offset is turned about the centre before pos is added.
    glm::vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                    (i & 4) ? half.z : -half.z};
    return pos + rot * local;
  };
  // Corners are numbered by bits (x, y, z): an edge joins two corners one bit apart.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Drawing only from the corner whose bit is clear gives each edge once: corner 0 joins 1, 2
      // and 4, corner 7 starts none.
      if (!(i & bit)) DebugShapes::DrawLine(corner(i), corner(i | bit), color);
    }
  }
}

void GizmosExtensions::DrawVectorLines(const platform::Transform& tr) {
  using platform::DebugShapes;
  if (!DebugShapes::recording()) return;
  glm::vec3 pos = tr.position();
  glm::vec3 forward = tr.forward();
  // With forward (0, 0, 1) and up (0, 1, 0), this turn gives (1, 0, 0).
  glm::vec3 right = glm::angleAxis(glm::radians(90.0f), tr.up()) * forward;
  glm::vec3 up = glm::angleAxis(glm::radians(-90.0f), tr.right()) * forward;
  DebugShapes::DrawLine(pos, pos + forward * kAxisLineLength, platform::Color::blue());
  DebugShapes::DrawLine(pos, pos + right * kAxisLineLength, platform::Color::red());
  DebugShapes::DrawLine(pos, pos + up * kAxisLineLength, platform::Color::green());
}

}  // namespace Velka::Helpers
