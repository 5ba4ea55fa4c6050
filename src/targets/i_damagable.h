// IDamagable: what the player's punches and touches see of a target, and what enemies see of
// the player. Found on a collider's object or its parents.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"

class IDamagable {
 public:
  virtual ~IDamagable() = default;

  /// The target's own transform.
  virtual platform::Transform& transform() const = 0;
  /// Where punches aim; may be null.
  virtual platform::Transform* HitPos() const = 0;
  /// The body collider the reach cast matches; may be null.
  virtual platform::Collider* Collider() const = 0;
  virtual bool IsDead() const = 0;
  virtual float hp() const = 0;
  /// A punch or a hit of `damage` along `dir`.
  virtual void TakeDamage(float damage, glm::vec3 dir) = 0;
  /// The player's touch sphere overlaps the target.
  virtual void OnPlayerTouched() = 0;
};
