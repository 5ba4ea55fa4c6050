// Ray: an origin and a unit direction in world space, as cameras make them from screen and
// viewport points.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Ray() = default;
  /// Normalises `dir`.
  Ray(glm::vec3 o, glm::vec3 dir) : origin(o), direction(glm::normalize(dir)) {}
  /// The point `distance` world units along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
