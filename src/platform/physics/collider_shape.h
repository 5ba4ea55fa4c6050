// The authored shape of a collider as the physics backend reads it: kind and unscaled sizes.
// Filled by each collider kind; the backend applies the object's scale.
#pragma once

#include <glm/glm.hpp>

namespace platform {

enum class ColliderShapeKind { Box, Sphere, Capsule };

struct ColliderShape {
  ColliderShapeKind kind = ColliderShapeKind::Box;
  glm::vec3 size{1.0f};  // box: full edge lengths
  float radius = 0.5f;   // sphere and capsule
  float height = 2.0f;   // capsule: end to end, caps included
  int direction = 1;     // capsule axis: 0 = x, 1 = y, 2 = z
  bool operator==(const ColliderShape&) const = default;
};

}  // namespace platform
