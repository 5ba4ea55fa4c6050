/*
 * Gives a collider its sphere: the setter stores an accepted radius and announces the change, and
 * shape() hands out that stored radius without applying scale.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/fields.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
  if (!AcceptSize(radius, "radius")) return;
  radius_ = radius;
  NotifyChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShapeKind::Sphere;
  s.radius = radius_;
  return s;
}

void SphereCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius_);
}

}  // namespace platform
