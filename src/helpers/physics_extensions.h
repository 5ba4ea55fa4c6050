// PhysicsExtensions: the sight test enemies use to find the player, a horizontal fan of rays.
// Pure function over the physics queries; writes into the caller's buffer, allocates nothing.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/physics/collider.h"

namespace Velka::Helpers {

class PhysicsExtensions {
 public:
  /// Casts `rayCount` rays from `pos`, turned about world up from −angle/2 in steps of
  /// angle/rayCount (degrees), each at most `length` long against the layers in `mask`. Each
  /// ray's nearest hit is stored at the front of `buffer` (a collider hit by several rays is
  /// stored once per ray); stops when the buffer is full. Returns how many were stored.
  static int OverlapSight(glm::vec3 pos, glm::vec3 forward, float length, float angle, int rayCount,
                          std::span<platform::Collider*> buffer, int mask);
};

}  // namespace Velka::Helpers
