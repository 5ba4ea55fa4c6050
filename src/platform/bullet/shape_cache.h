// ShapeCache: one Bullet shape for every collider of the same scaled size. A level repeats a few
// sizes thousands of times; sharing them saves a heap shape per collider and keeps the shapes
// Bullet reads while building its trees in the cache. Owned by BulletWorld.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/bullet/bullet_shape.h"

class btConvexShape;

namespace platform::bullet {

class ShapeCache {
 public:
  /// The shape of `size`, made on first request; it lives while anyone holds it.
  std::shared_ptr<btConvexShape> Get(const BulletShape::Size& size);

 private:
  struct SizeHash {
    size_t operator()(const BulletShape::Size& s) const;
  };
  static constexpr size_t kFirstPurge = 64;
  std::unordered_map<BulletShape::Size, std::weak_ptr<btConvexShape>, SizeHash> shapes_;
  size_t purgeAt_ = kFirstPurge;  // sizes no longer held are dropped when the map grows past this
};

}  // namespace platform::bullet
