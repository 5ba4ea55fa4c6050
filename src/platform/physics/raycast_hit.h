// One hit of a raycast or sphere cast. The pointers stay valid until the end of the frame (the
// hit object may be destroyed later); hold a Ref to keep one longer.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  /// The hit object's transform: its Rigidbody's when it has one, else the collider's own.
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// World point of the hit; for a cast that starts inside a collider, the point of the
  /// collider nearest to the cast's start.
  glm::vec3 point{0.0f};
  /// Surface normal at the hit; for a cast that starts inside, the reverse of the direction.
  glm::vec3 normal{0.0f};
  /// Distance travelled along the cast before the hit (0 for a start inside).
  float distance = 0.0f;
};

}  // namespace platform
