// BulletShape: turns a collider's authored shape and its object's scale into world-sized
// dimensions, and those into a Bullet convex shape. Called by BulletWorld when a collider is
// first synced and whenever its sizes or scale change.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/physics/collider_shape.h"

class btConvexShape;

namespace platform::bullet {

class BulletShape {
 public:
  /// Scaled dimensions: what the Bullet shape is built from.
  struct Size {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfLength = 0.0f;      // capsule: half the distance between its cap centres
    int axis = 1;                 // capsule
    bool operator==(const Size&) const = default;
  };

  /// Sizes are taken as magnitudes; a sphere scales with the largest axis, a capsule's radius
  /// with the larger of its two cross axes.
  static Size Scale(const ColliderShape& shape, glm::vec3 lossyScale);
  static std::unique_ptr<btConvexShape> Make(const Size& size);
};

}  // namespace platform::bullet
