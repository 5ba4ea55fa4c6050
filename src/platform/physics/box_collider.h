// BoxCollider: an oriented box, `size` edge lengths around `center`, scaled with its object.
// With no Rigidbody above it, a box is static: a large one makes the ground.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  /// Full edge lengths in local units (default 1, 1, 1); a negative or non-finite one is refused
  /// with a warning.
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);

  ColliderShape shape() const override;
  void Describe(Fields& f) override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace platform
