/*
 * Holds a capsule's radius, height and axis and hands them to the physics world as a shape.
 * Refused sizes leave the old value and send no notice.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/fields.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
  if (!AcceptSize(radius, "radius")) return;
  radius_ = radius;
  NotifyChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!AcceptSize(height, "height")) return;
  height_ = height;
  NotifyChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  NotifyChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Capsule;
  s.radius = radius_;
  s.height = height_;
  // The setter stores any number and the fallback happens here: a direction of 5 gives a shape
  // along axis 1, while direction() still returns 5.
  s.direction = (direction_ >= 0 && direction_ <= 2) ? direction_ : 1;
  return s;
}

void CapsuleCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius_);
  f.Field("height", height_);
  f.Field("direction", direction_);
}

}  // namespace platform
