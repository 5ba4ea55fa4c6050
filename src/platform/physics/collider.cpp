// Registration of colliders with the physics world and their shared fields.
#include "platform/physics/collider.h"

#include "platform/core/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

Collider::~Collider() {
  // A scene torn down with the engine skips OnDestroy; leave the world here then.
  if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->object().components()) {
      if (!c->alive()) continue;  // destroyed, memory not yet freed
      if (auto* body = dynamic_cast<Rigidbody*>(c.get())) return body;
    }
  }
  return nullptr;
}

void Collider::SetIsTrigger(bool on) {
  isTrigger_ = on;
  NotifyChanged();
}

void Collider::SetCenter(glm::vec3 c) {
  center_ = c;
  NotifyChanged();
}

void Collider::NotifyChanged() {
  if (world_) world_->MarkDirty();
}

void Collider::Describe(Fields& f) {
  f.Field("isTrigger", isTrigger_);
  f.Field("center", center_);
}

void Collider::OnCreate() {
  if (auto* world = PhysicsWorld::Current(); world && !world_) world->AddCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(*this);
}

}  // namespace platform
