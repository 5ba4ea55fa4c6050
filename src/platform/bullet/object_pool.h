// ObjectPool: Bullet collision objects kept side by side in chunks. Bullet walks every object of
// the simulated world several times a step; objects close together in memory make those walks
// run at the speed of a plain array. Used by BulletWorld for its static colliders.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <memory>
#include <vector>

namespace platform::bullet {

class ObjectPool {
 public:
  /// A fresh object (as if just constructed), valid until Release or the pool's end.
  btCollisionObject* Acquire();
  /// Gives an object back; it must be out of every world.
  void Release(btCollisionObject* object);

 private:
  static constexpr size_t kChunkObjects = 1024;
  std::vector<std::unique_ptr<btCollisionObject[]>> chunks_;
  size_t usedInLast_ = kChunkObjects;
  std::vector<btCollisionObject*> free_;
};

}  // namespace platform::bullet
