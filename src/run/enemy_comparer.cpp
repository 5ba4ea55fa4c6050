// Reach-cast hits ordered by the world z of the hit object.
#include "run/enemy_comparer.h"

#include "platform/core/transform.h"

namespace {

float ZOf(const platform::RaycastHit& hit) {
  return hit.transform ? hit.transform->position().z : 0.0f;
}

}  // namespace

int EnemyComparer::Compare(const platform::RaycastHit& x, const platform::RaycastHit& y) {
  const float a = ZOf(x);
  const float b = ZOf(y);
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}
