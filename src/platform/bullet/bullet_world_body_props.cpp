// BulletWorld's body properties: mass and inertia, the kinematic flag, drag as Bullet's per-step
// damping, gravity, and the forces and velocities game code left for the next step.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/bullet/bullet_world_impl.h"
#include "platform/services/log.h"

namespace platform {
using bullet::Size;
using bullet::ToBt;

namespace {

// Above 0 because Bullet takes a mass of exactly 0 to mean an immovable body.
constexpr float kMinMass = 1e-7f;

// Per-step damping factor d for Bullet's v *= (1 - d)^dt that gives v /= (1 + drag × dt).
float DampingFor(float drag, float dt) {
  // Written as negations so that NaN also gives no damping; a dt of 0 must not reach the division
  // below.
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  // With drag 2 and dt 0.5 the base is 2 and the exponent -2, so d is 0.75; Bullet then scales the
  // velocity by 0.25^0.5 = 0.5, which is 1 / (1 + 2 × 0.5).
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

void BulletWorld::Impl::StepBodies(float dt) {
  for (auto& b : bodies) {
    ApplyDamping(*b, dt);
    ApplyPending(*b, dt);
  }
}

// Follows the shape the body collides with, so children and direct must be current: SyncBody
// rebuilds before it applies properties. The cube's mass / 6 is mass × (1 + 1) / 12.
btVector3 BulletWorld::Impl::Inertia(BodyEntry& b, float mass) {
  btVector3 inertia(0, 0, 0);
  if (b.children.empty()) {
    // A body with no solid collider still turns under torque: treat it as a unit cube.
    inertia.setValue(mass / 6.0f, mass / 6.0f, mass / 6.0f);
  } else if (b.direct) {
    b.children[0]->shape->calculateLocalInertia(mass, inertia);
  } else {
    b.compound.calculateLocalInertia(mass, inertia);
  }
  return inertia;
}

void BulletWorld::Impl::ApplyProperties(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.rb;
  float mass = rb.mass();
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    if (!b.warnedMass) {
      Log::Warning("Physics: the Rigidbody on '" + rb.name() + "' has mass " +
                   std::to_string(mass) + "; a mass must be above 0, so a tiny one is used");
      b.warnedMass = true;
    }
    // Replaced before the comparison below: NaN never equals the stored mass, so the body would
    // leave and re-enter the world at each sync.
    mass = kMinMass;
  }
  const bool kinematic = rb.isKinematic();
  if (b.propsDirty || kinematic != b.kinematic || mass != b.mass) {
    const bool wasIn = b.inWorld;
    // Bullet picks a body's default collision filter when it is added, by whether it is static or
    // kinematic, so a change of kind needs a removal and a new add.
    if (wasIn) RemoveFromWorld(b);
    btRigidBody& body = *b.body;
    const bool becameDynamic = b.kinematic && !kinematic;
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, Inertia(b, mass));
      if (becameDynamic) {
        // Start from the velocities the component holds (set by game code, or zero).
        body.setLinearVelocity(ToBt(rb.velocity()));
        body.setAngularVelocity(ToBt(rb.angularVelocity()));
      }
    }
    // Drops the old previous pose, which could otherwise read as motion in the first step after
    // the switch.
    if (kinematic != b.kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
    // setMassProps changes only the local inertia; torque impulses use the world-space one
    // computed here.
    body.updateInertiaTensor();
    b.mass = mass;
    b.kinematic = kinematic;
    b.propsDirty = false;
    if (wasIn) AddToWorld(b);
  }
  const bool hasGravity = (b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0;
  if (b.inWorld && rb.useGravity() != hasGravity) ApplyGravity(b);
  if (!b.warnedDrag && !(Size(rb.drag()) && Size(rb.angularDrag()))) {
    Log::Warning("Physics: the Rigidbody on '" + rb.name() +
                 "' has a drag below 0 or not a number; no drag is used instead");
    b.warnedDrag = true;
  }
  ApplyDamping(b, dt);
}

// Bullet's damping is per step: it follows the drags and the step length.
void BulletWorld::Impl::ApplyDamping(BodyEntry& b, float dt) {
  const Rigidbody& rb = *b.rb;
  if (dt > 0.0f &&
      (rb.drag() != b.drag || rb.angularDrag() != b.angularDrag || dt != b.dampingStep)) {
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    b.dampingStep = dt;
    b.body->setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
  }
}

// Bullet stores gravity as acceleration times mass, so it must be set again after a mass change;
// AddToWorld does that. The flag stops the world from overwriting the value, and the explicit zero
// clears what was set before.
void BulletWorld::Impl::ApplyGravity(BodyEntry& b) {
  btRigidBody& body = *b.body;
  if (b.rb->useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void BulletWorld::Impl::ApplyPending(BodyEntry& b, float dt) {
  Rigidbody::Pending& p = PendingOf(*b.rb);
  if (b.inWorld && !b.kinematic) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rb;
    bool wake = p.velocityWritten || p.angularVelocityWritten;
    // Written velocities replace the old ones first, so the impulses and changes below add to
    // them.
    if (p.velocityWritten) body.setLinearVelocity(ToBt(rb.velocity()));
    if (p.angularVelocityWritten) body.setAngularVelocity(ToBt(rb.angularVelocity()));
    const glm::vec3 force = p.force + p.acceleration * b.mass;
    // Mass cancels out: a velocityChange of 3 on mass 2 is an impulse of 6, which Bullet divides
    // back to 3.
    const glm::vec3 impulse = p.impulse + p.velocityChange * b.mass;
    if (force != glm::vec3(0.0f)) body.applyCentralForce(ToBt(force));
    if (impulse != glm::vec3(0.0f)) body.applyCentralImpulse(ToBt(impulse));
    if (p.torque != glm::vec3(0.0f)) body.applyTorque(ToBt(p.torque));
    if (p.torqueImpulse != glm::vec3(0.0f)) body.applyTorqueImpulse(ToBt(p.torqueImpulse));
    const glm::vec3 spin = p.angularVelocityChange + p.angularAcceleration * dt;
    if (spin != glm::vec3(0.0f)) body.setAngularVelocity(body.getAngularVelocity() + ToBt(spin));
    wake = wake || force != glm::vec3(0.0f) || impulse != glm::vec3(0.0f) ||
           p.torque != glm::vec3(0.0f) || p.torqueImpulse != glm::vec3(0.0f) ||
           spin != glm::vec3(0.0f);
    // Applying forces or setting velocities does not wake a sleeping body in Bullet, so it would
    // stay where it is.
    if (wake) body.activate(true);
  }
  p = Rigidbody::Pending{};  // forces act for one step; on kinematic or inactive bodies, never
}

}  // namespace platform
