/*
 * Finds a live shape by hashing its size, or makes one; the map holds weak references, so callers
 * alone keep shapes alive.
 */
#include "platform/bullet/shape_cache.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <functional>

namespace platform::bullet {
namespace {

// Order counts: half extents 1, 2, 3 and 3, 2, 1 normally end in different seeds.
void Mix(size_t& seed, size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

size_t ShapeCache::SizeHash::operator()(const BulletShape::Size& s) const {
  const std::hash<float> f;
  size_t seed = static_cast<size_t>(s.kind);
  Mix(seed, f(s.halfExtents.x));
  Mix(seed, f(s.halfExtents.y));
  Mix(seed, f(s.halfExtents.z));
  Mix(seed, f(s.radius));
  Mix(seed, f(s.halfLength));
  Mix(seed, static_cast<size_t>(s.axis));
  return seed;
}

std::shared_ptr<btConvexShape> ShapeCache::Get(const BulletShape::Size& size) {
  std::weak_ptr<btConvexShape>& slot = shapes_[size];
  if (std::shared_ptr<btConvexShape> shape = slot.lock()) return shape;
  std::shared_ptr<btConvexShape> shape = BulletShape::Make(size);
  slot = shape;
  // The local pointer keeps the new entry from expiring here. If 40 entries survive, the next
  // purge waits until there are more than 80.
  if (shapes_.size() > purgeAt_) {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
    purgeAt_ = std::max(kFirstPurge, shapes_.size() * 2);
  }
  return shape;
}

}  // namespace platform::bullet
