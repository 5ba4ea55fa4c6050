#include "platform/bullet/object_pool.h"

#include <new>

namespace platform::bullet {

btCollisionObject* ObjectPool::Acquire() {
  if (!free_.empty()) {
    btCollisionObject* o = free_.back();
    free_.pop_back();
    new (o) btCollisionObject();  // what the last user set goes
    return o;
  }
  if (usedInLast_ == kChunkObjects) {
    chunks_.push_back(std::make_unique<btCollisionObject[]>(kChunkObjects));
    usedInLast_ = 0;
  }
  return &chunks_.back()[usedInLast_++];
}

void ObjectPool::Release(btCollisionObject* object) {
  object->~btCollisionObject();
  new (object) btCollisionObject();  // every slot holds a live object for the chunk's delete[]
  free_.push_back(object);
}

}  // namespace platform::bullet
