// The fields every collider shares, and its link to the physics world that holds it.
#include "platform/physics/collider.h"

#include <cmath>
#include <string>

#include "platform/core/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

namespace platform {

Collider::~Collider() {
  // The world normally lets go on the Removed notice; this covers any path that sends none.
  if (world_) world_->Forget(*this);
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
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    Log::Warning("Collider on '" + name() + "': ignored a center that is not a finite number");
    return;
  }
  center_ = c;
  NotifyChanged();
}

void Collider::NotifyChanged() {
  if (world_) world_->ColliderChanged(*this);
}

bool Collider::AcceptSize(float value, const char* what) const {
  if (std::isfinite(value) && value >= 0.0f) return true;
  Log::Warning("Collider on '" + name() + "': ignored " + what + " " + std::to_string(value) +
               "; a size must be a finite number, 0 or more");
  return false;
}

void Collider::Describe(Fields& f) {
  f.Field("isTrigger", isTrigger_);
  f.Field("center", center_);
}

}  // namespace platform
