// Rigidbody: makes its object (and every collider on it or below it) a simulated body. Dynamic
// bodies fall, collide and are written back into their transform after each physics step;
// kinematic bodies follow their transform, which game code moves. Forces and torques gather
// here and act in the next physics step, then clear. Velocities are read back after each step.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/force_mode.h"

namespace platform {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  /// What AddForce and AddTorque gathered for the next step (read and cleared by the world).
  struct Pending {
    glm::vec3 force{0.0f};
    glm::vec3 acceleration{0.0f};
    glm::vec3 impulse{0.0f};
    glm::vec3 velocityChange{0.0f};
    glm::vec3 torque{0.0f};
    glm::vec3 angularAcceleration{0.0f};
    glm::vec3 torqueImpulse{0.0f};
    glm::vec3 angularVelocityChange{0.0f};
    bool velocityWritten = false;  // game code set velocity / angular velocity
    bool angularVelocityWritten = false;
  };

  ~Rigidbody() override;

  /// Mass in kilograms (default 1); values at or below 0 act as a tiny mass, with a warning, and
  /// a mass that is not a finite number is refused with a warning.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear drag (default 0): each step the velocity is divided by (1 + drag × step). Negative or
  /// non-finite drags are refused with a warning (authored ones act as 0).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// Angular drag (default 0.05), applied like drag.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  /// A kinematic body is moved by game code through its transform; forces do not act on it.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);

  /// World velocity in units per second, as of the last physics step or the last set.
  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(glm::vec3 v);
  /// World angular velocity in radians per second (a rate, not an angle).
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(glm::vec3 w);

  /// Adds a force at the centre of mass for the next step (ignored while kinematic).
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque in world axes (newton metres for Force mode) for the next step.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`, fading linearly to nothing at `radius` (0: no fading, any
  /// distance). Distance and direction are measured to the body's position; `upwardsModifier`
  /// lowers the point the push comes from, so bodies are thrown upwards more.
  void AddExplosionForce(float explosionForce, glm::vec3 position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Describe(Fields& f) override;

 private:
  friend class PhysicsWorld;
  void NotifyChanged();

  PhysicsWorld* world_ = nullptr;
  void* entry_ = nullptr;  // the backend's record of this body
  Pending pending_;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
};

}  // namespace platform
