// EnemyComparer: the order in which the player picks its target among the reach cast's hits,
// nearest ahead (lowest world z of the hit object) first. Used by PlayerBehaviour's tick.
#pragma once

#include "platform/physics/raycast_hit.h"

class EnemyComparer {
 public:
  /// −1, 0 or 1 as x's hit-object z is below, equal to or above y's. A hit without a transform
  /// sorts as z 0.
  static int Compare(const platform::RaycastHit& x, const platform::RaycastHit& y);
  /// Strict ordering for std::sort.
  bool operator()(const platform::RaycastHit& x, const platform::RaycastHit& y) const {
    return Compare(x, y) < 0;
  }
};
