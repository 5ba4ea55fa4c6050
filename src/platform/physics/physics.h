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

// What a query sees: every transform as it stood at the latest of these moments: the start of
// the frame, the end of the last physics step, the animation phase, the render phase, a
// SyncTransforms() call, or a collider or body being added, removed or resized (the first query
// after such a moment brings the world up to date). Each physics step also pushes every moved
// object before it runs. So a move made in OnFrame is seen by the next step's OnPhysicsStep
// queries, but a query later in the same pass sees it only after SyncTransforms(). Switching a
// collider off or changing its object's layer is seen at once. (Syncing before every query would
// walk all colliders each time, about 100 ns each: bench/physics measures it.)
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
  /// Brings the world up to date with every transform now (after moving something that a
  /// query in the same phase must see).
  static void SyncTransforms();
};

}  // namespace platform
