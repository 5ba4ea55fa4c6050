// CapsuleCollider: a capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z), `height`
// end to end with its caps, `radius` thick. A height below twice the radius makes a sphere.
// A negative or non-finite radius or height is refused with a warning.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// End-to-end length in local units, caps included (default 2).
  float height() const { return height_; }
  void SetHeight(float height);
  /// Axis of the capsule: 0 = x, 1 = y (default), 2 = z; other values are read as y.
  int direction() const { return direction_; }
  void SetDirection(int direction);

  ColliderShape shape() const override;
  void Describe(Fields& f) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
