// IDamagable: what the arms punch and the character touches. Every target (blocks, gates,
// enemies, bags, the punch meter) and the player's character implement it; the player's tick finds
// it on a collider's object or its parents, and the punch calls TakeDamage.
#pragma once

#include <glm/glm.hpp>

namespace platform {
class Transform;
class Collider;
}  // namespace platform

class IDamagable {
 public:
  virtual ~IDamagable() = default;

  /// The object's own transform.
  virtual platform::Transform& transform() const = 0;
  /// Where punches aim; null when the level left it unset.
  virtual platform::Transform* HitPos() const = 0;
  /// The body collider; null when the level left it unset.
  virtual platform::Collider* Collider() const = 0;
  virtual bool IsDead() const = 0;
  virtual float hp() const = 0;
  /// A punch (or a hit) of `damage`, coming along `dir`; each target decides what it does.
  virtual void TakeDamage(float damage, glm::vec3 dir) = 0;
  /// The character's touch sphere overlaps this object.
  virtual void OnPlayerTouched() = 0;
};
