#include "helpers/physics_extensions.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics.h"

namespace Velka::Helpers {

int PhysicsExtensions::OverlapSight(glm::vec3 pos, glm::vec3 forward, float length, float angle,
                                    int rayCount, std::span<platform::Collider*> buffer, int mask) {
  // An empty buffer has no room for even the first hit: cast nothing.
  if (rayCount <= 0 || buffer.empty()) return 0;
  const float h = angle / 2.0f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  size_t hits = 0;
  for (int j = 0; j < rayCount; ++j) {
    // j over rayCount, not rayCount − 1: the last ray stops one step short of +h.
    const float a = std::clamp(static_cast<float>(j) / static_cast<float>(rayCount), 0.0f, 1.0f);
    const float turn = -h + 2.0f * h * a;
    const glm::vec3 dir = glm::angleAxis(glm::radians(turn), up) * forward;
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(pos, dir, hit, length, mask)) {
      buffer[hits++] = hit.collider;
      if (hits == buffer.size()) break;
    }
  }
  return static_cast<int>(hits);
}

}  // namespace Velka::Helpers
