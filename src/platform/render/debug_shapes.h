// DebugShapes: lines, spheres and rays that game code asks for while debug shapes are on
// (Engine::debugShapes()); calls made while they are off record nothing. The shapes are kept by
// the current engine (see debug_shape_store.h) and hold the current frame's only. The drawer
// reads them each frame and may then call Clear(); tests read them the same way.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/color.h"

namespace platform {

class DebugShapes {
 public:
  struct Line {
    glm::vec3 from, to;
    Color color;
  };
  struct Sphere {
    glm::vec3 center;
    float radius;
    Color color;
  };

  static void DrawLine(glm::vec3 from, glm::vec3 to, Color color = Color::white());
  /// A ray is drawn as the line from `origin` to `origin + direction` (direction not normalised).
  static void DrawRay(glm::vec3 origin, glm::vec3 direction, Color color = Color::white());
  /// A wire sphere.
  static void DrawSphere(glm::vec3 center, float radius, Color color = Color::white());

  /// What the current engine recorded this frame since the last Clear, in call order (empty with
  /// no engine). Valid until the next shape, Clear or frame.
  static const std::vector<Line>& lines();
  static const std::vector<Sphere>& spheres();
  static void Clear();
  /// True when a call would record (an engine exists and its debug shapes are on).
  static bool recording();
};

}  // namespace platform
