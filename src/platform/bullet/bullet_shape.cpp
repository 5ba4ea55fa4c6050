/*
 * Works out a collider's dimensions in world units and builds the matching Bullet convex shape
 * from them. Scale does the arithmetic and repairs unusable radii and half extents; Make passes on
 * what it gets unchecked, so a Size goes through Scale first. Neither keeps state between calls.
 */
#include "platform/bullet/bullet_shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_convert.h"

namespace platform::bullet {
namespace {

// Smallest size a shape is given: zero-sized shapes confuse the narrow phase.
constexpr float kMinSize = 1e-4f;

// Finiteness is tested first because std::max(NaN, kMinSize) would return the NaN. So -2 gives 2,
// while 0, NaN and infinity give 1e-4.
float Clean(float v) { return std::isfinite(v) ? std::max(std::abs(v), kMinSize) : kMinSize; }

}  // namespace

BulletShape::Size BulletShape::Scale(const ColliderShape& shape, glm::vec3 lossyScale) {
  const glm::vec3 s = glm::abs(lossyScale);
  Size size;
  size.kind = shape.kind;
  switch (shape.kind) {
    case ColliderShapeKind::Box: {
      const glm::vec3 half = shape.size * s * 0.5f;
      size.halfExtents = {Clean(half.x), Clean(half.y), Clean(half.z)};
      break;
    }
    case ColliderShapeKind::Sphere:
      size.radius = Clean(shape.radius * std::max({s.x, s.y, s.z}));
      break;
    case ColliderShapeKind::Capsule: {
      // A direction outside 0 to 2 falls back to the Y axis, which also keeps s[axis] in range.
      const int axis = (shape.direction >= 0 && shape.direction <= 2) ? shape.direction : 1;
      const float along = s[axis];
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      size.axis = axis;
      size.radius = Clean(shape.radius * across);
      const float height = std::isfinite(shape.height) ? std::abs(shape.height * along) : 0.0f;
      // The authored height includes both caps: height 2 with radius 0.5 leaves 0.5, while height
      // 0.8 would give -0.1 and is held at 0, a plain ball.
      size.halfLength = std::max(0.0f, height * 0.5f - size.radius);
      break;
    }
  }
  return size;
}

std::unique_ptr<btConvexShape> BulletShape::Make(const Size& size) {
  switch (size.kind) {
    case ColliderShapeKind::Box:
      // Bullet keeps the faces where asked and rounds the edges by the margin (at most 0.04,
      // less for thin boxes).
      return std::make_unique<btBoxShape>(ToBt(size.halfExtents));
    case ColliderShapeKind::Sphere:
      return std::make_unique<btSphereShape>(size.radius);
    case ColliderShapeKind::Capsule:
      // Bullet's capsule height runs between the cap centres, so it is twice halfLength.
      switch (size.axis) {
        case 0:
          return std::make_unique<btCapsuleShapeX>(size.radius, size.halfLength * 2.0f);
        case 2:
          return std::make_unique<btCapsuleShapeZ>(size.radius, size.halfLength * 2.0f);
        default:
          return std::make_unique<btCapsuleShape>(size.radius, size.halfLength * 2.0f);
      }
  }
  return nullptr;
}

}  // namespace platform::bullet
