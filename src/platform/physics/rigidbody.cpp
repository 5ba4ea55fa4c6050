// Rigidbody state kept on the component; the physics world reads it before each step and
// writes velocities back after it.
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// One bad component is enough to fail the whole vector, since a single NaN spreads through lengths
// and dot products.
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A NaN reaching the simulation would spread to every body it touches: refuse it here.
bool Accept(const Rigidbody& body, glm::vec3 v, const char* what) {
  if (Finite(v)) return true;
  Log::Warning(std::string("Rigidbody on '") + body.name() + "': ignored a " + what +
               " that is not a finite number");
  return false;
}

// Zero passes. A negative drag would feed the body energy: -1 with a step of 0.02 divides the
// velocity by 0.98, so it grows on each step.
bool AcceptDrag(const Rigidbody& body, float v, const char* what) {
  if (std::isfinite(v) && v >= 0.0f) return true;
  Log::Warning(std::string("Rigidbody on '") + body.name() + "': ignored " + what + " " +
               std::to_string(v) + "; it must be a finite number of 0 or more");
  return false;
}

}  // namespace

// `world_` is null for a body that no world holds, and then there is nothing to undo.
Rigidbody::~Rigidbody() {
  if (world_) world_->Forget(*this);
}

// Used by the setters of mass, drag, gravity and kinematic state. Without a world the new value
// just stays in its field. Velocities and forces do not come through here; they wait in
// `pending_`.
void Rigidbody::NotifyChanged() {
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // Only NaN and infinity are refused. Zero and negative masses are stored as given, so mass()
  // returns exactly what was set.
  if (!std::isfinite(mass)) {
    Log::Warning("Rigidbody on '" + name() + "': ignored a mass that is not a finite number");
    return;
  }
  mass_ = mass;
  NotifyChanged();
}

void Rigidbody::SetDrag(float drag) {
  if (!AcceptDrag(*this, drag, "drag")) return;
  drag_ = drag;
  NotifyChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!AcceptDrag(*this, drag, "angular drag")) return;
  angularDrag_ = drag;
  NotifyChanged();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  NotifyChanged();
}

void Rigidbody::SetIsKinematic(bool on) {
  isKinematic_ = on;
  NotifyChanged();
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  if (!Accept(*this, v, "velocity")) return;
  velocity_ = v;
  // The flag tells a velocity set by game code from one the world wrote back itself.
  pending_.velocityWritten = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  if (!Accept(*this, w, "angular velocity")) return;
  angularVelocity_ = w;
  pending_.angularVelocityWritten = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!Accept(*this, force, "force")) return;
  // Each mode has its own sum, so calls before a step add up without mixing: Force (1,0,0) and
  // (2,0,0) make (3,0,0), whatever the impulses are.
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      pending_.acceleration += force;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += force;
      break;
  }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!Accept(*this, torque, "torque")) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      pending_.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      pending_.torqueImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += torque;
      break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  // Checked before the radius tests because comparisons with NaN are false: a NaN radius would
  // otherwise count as "no fading" and push at full strength.
  if (!std::isfinite(explosionForce) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
      !Finite(position)) {
    Log::Warning("Rigidbody on '" + name() +
                 "': ignored an explosion force with a value that is not a finite number");
    return;
  }
  const glm::vec3 bodyPos = transform().position();
  const float distance = glm::length(bodyPos - position);
  if (radius > 0.0f && distance > radius) return;
  // With radius 10, a body 4 away gets 1 - 4/10 = 0.6 of the force; at exactly 10 it gets 0.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Only the direction uses the lowered point; the fading above uses the real one. For a blast at
  // the origin with modifier 4, a body at (3,0,0) is pushed along (3,4,0)/5 = (0.6,0.8,0).
  const glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = bodyPos - from;
  const float len = glm::length(dir);
  // A body at the very centre has no direction away from it: throw it straight up.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Describe(Fields& f) {
  f.Field("mass", mass_);
  f.Field("drag", drag_);
  f.Field("angularDrag", angularDrag_);
  f.Field("useGravity", useGravity_);
  f.Field("isKinematic", isKinematic_);
}

}  // namespace platform
