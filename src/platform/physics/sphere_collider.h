// SphereCollider: a sphere of `radius` around `center`; the object's largest scale axis scales it.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  /// Radius in local units (default 0.5); a negative or non-finite one is refused with a warning.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape shape() const override;
  void Describe(Fields& f) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
