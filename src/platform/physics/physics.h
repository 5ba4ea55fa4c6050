// Physics: the queries game code makes of the physics world. Every query writes into a buffer
// the caller owns and allocates nothing. A collider is found only while it is enabled, its
// object is active and its object's layer is in `layerMask` (bit n = layer n; kAllLayers = ~0).
// Triggers are found like any other collider.
//
// What a query sees: the world is brought up to date with every transform at the first query of
// each frame phase (physics step, frame, after animation, render, between frames) and whenever
// a collider or body is added or changed; each physics step also pushes every moved object
// first. An object moved by game code and queried again within the same phase is seen at its
// new place only after SyncTransforms(). (Syncing before every query would cost a walk over all
// colliders each time; bench/physics measures both.)
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;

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
