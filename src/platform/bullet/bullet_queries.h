// BulletQueries: a collision world kept only for queries, holding one object per collider at
// the collider's world pose (its user pointer is the collider's QueryTarget). Keeping queries apart
// from the simulated world means every hit names exactly one collider, even for a body made of
// several. Owned by BulletWorld, which adds, moves and removes the objects; nothing here allocates
// per query.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <glm/glm.hpp>
#include <span>

#include "platform/bullet/tree_rebalancer.h"
#include "platform/physics/raycast_hit.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace platform::bullet {

/// What a query object's user pointer points at: its collider, and the body the collider moves
/// with as the world last resolved it (BulletWorld keeps it current, so a hit walks no tree).
struct QueryTarget {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
};

class BulletQueries {
 public:
  BulletQueries();
  ~BulletQueries();
  BulletQueries(const BulletQueries&) = delete;
  BulletQueries& operator=(const BulletQueries&) = delete;

  /// `scattered`: one of a run added in a scattered order, which leaves the tree balanced, so
  /// it does not count towards a rebuild.
  void Add(btCollisionObject& object, bool scattered = false);
  void Remove(btCollisionObject& object);
  /// Call after changing an object's pose or shape.
  void Update(btCollisionObject& object);
  /// Rebuilds the search tree after a run of additions and removals (called by the world's
  /// sync, never by a query; see tree_rebalancer.h).
  void Rebalance() { tree_.Rebalance(broadphase_, world_.getCollisionObjectArray()); }

  int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results, int layerMask);
  bool CheckSphere(glm::vec3 center, float radius, int layerMask);
  int SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, std::span<RaycastHit> results,
                 float maxDistance, int layerMask);
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
               int layerMask);

 private:
  enum Query : unsigned { kOverlap = 1, kCheck = 2, kCast = 4, kRay = 8 };
  /// Places the probe sphere; false (with a warning) when the centre or radius is not usable.
  bool PlaceProbe(glm::vec3 center, float radius, Query query);
  /// Warns of unusable arguments, the first time for each kind of query in this world only, so
  /// a caller that goes wrong every frame does not flood the log.
  void Refuse(Query query, const char* what);

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btNullPairCache pairs_;  // query objects never pair with one another
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  btSphereShape probeShape_;
  btCollisionObject probe_;  // the query sphere, never added to the world
  unsigned refused_ = 0;     // queries already warned about
  TreeRebalancer tree_;
};

}  // namespace platform::bullet
