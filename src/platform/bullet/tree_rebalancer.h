// TreeRebalancer: keeps a Bullet broadphase's search trees shallow. Objects inserted one by one
// in track order (as a level lists them) make a tree as deep as a list: queries and pair
// searches then cost more than a scan, and Bullet's fixed traversal stacks spill to the heap.
// The owner notes each object added or removed; after a run of them, Rebalance inserts every
// object again in a scattered order. Used by BulletQueries and BulletWorld's simulated world.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace platform::bullet {

class TreeRebalancer {
 public:
  void NoteChange() { ++changes_; }
  /// Rebuilds the trees of `broadphase` when enough objects came or went since the last time
  /// (32, or an eighth of `objects` if more). Allocates; call it from a sync, never a query.
  void Rebalance(btDbvtBroadphase& broadphase, btCollisionObjectArray& objects);

 private:
  int changes_ = 0;
};

}  // namespace platform::bullet
