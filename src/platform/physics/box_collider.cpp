/*
 * Holds a box's edge lengths and hands them to the physics world as a shape; an accepted size
 * tells the world about the change.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/fields.h"

namespace platform {

void BoxCollider::SetSize(glm::vec3 size) {
  // All three edges must pass before any is stored. Checking stops at the first refusal, so (1,
  // -1, -1) warns about size.y only.
  if (!AcceptSize(size.x, "size.x") || !AcceptSize(size.y, "size.y") ||
      !AcceptSize(size.z, "size.z")) {
    return;
  }
  size_ = size;
  NotifyChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Box;
  s.size = size_;
  return s;
}

void BoxCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("size", size_);
}

}  // namespace platform
