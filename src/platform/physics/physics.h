// Physics: the queries game code makes of the physics world. Every query writes into a buffer
// the caller owns and allocates nothing. A collider is found only while it is enabled, its
// object is active and its object's layer is in `layerMask` (bit n = layer n; kAllLayers = ~0).
// Triggers are found like any other collider. A query given a radius below 0 or a number that
// is not finite (a length may be infinite) finds nothing, with a warning the first time.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;

// What a query sees: every collider and body as it stands at the moment of the query. The first
// query after something moved, was added, removed, resized or switched pushes just those to
// the physics backend (the scene's transform feed names what moved), so a query with nothing
// changed since the last one costs no sync at all. Each physics step pushes the same way before
// it runs and writes dynamic bodies back after it.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  /// Longest distance a cast may reach; longer casts are cut to it.
  static constexpr float kMaxCastDistance = 100000.0f;

  /// Colliders whose shape lies within `radius` of `center` (touching counts), at most
  /// results.size() of them, in the order the broadphase gives; returns how many were written.
  static int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                   int layerMask = kAllLayers);
  /// Every collider a sphere of `radius` meets when swept from `origin` along `direction` for
  /// `maxDistance`, colliders it already overlaps at the start included (distance 0). The
  /// nearest results.size() hits are written, nearest first, one per collider; returns the count.
  static int SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                std::span<RaycastHit> results, float maxDistance,
                                int layerMask = kAllLayers);
  /// True when any collider lies within `radius` of `center`.
  static bool CheckSphere(glm::vec3 center, float radius, int layerMask = kAllLayers);
  /// The nearest collider a ray from `origin` along `direction` meets within `maxDistance`.
  /// A ray starting inside a collider does not hit that collider.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask = kAllLayers);
  /// Brings the world up to date with every transform now. Queries and steps do this
  /// themselves; it remains for code that wants the cost paid at a moment of its choosing.
  static void SyncTransforms();
};

}  // namespace platform
