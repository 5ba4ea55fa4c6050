// PunchingBagBehaviour: a punching bag on the track. It shows its health, swings to the side a
// punch comes from, and below 1 health plays its death, throws its pieces outward and pays its
// coins: a bag of the finish stretch (isEndObj) as a burst of flying coins, any other as one
// pickup. Running into it hurts the character once. Punches call TakeDamage; the player's tick
// calls OnPlayerTouched.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/text_label.h"
#include "targets/damagable.h"
#include "targets/run_character.h"

class PunchingBagBehaviour : public platform::Component, public IDamagable {
 public:
  static constexpr float kThrowForce = 1000.0f;  // plain force mode, at the bag's centre
  static constexpr float kThrowRadiusMetres = 3.0f;

  // Contract.
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return _hitPos.get(); }
  /// The body collider; it cannot be set through the contract.
  platform::Collider* Collider() const override { return _collider.get(); }
  bool IsDead() const override { return _isDead; }
  float hp() const override { return _hp; }
  /// Removes `damage`, shows the health as a whole number and swings toward the side `dir`
  /// points away from; dies below 1 health. Ignored once dead.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// The first touch of a live bag hits the character back with its own default damage.
  void OnPlayerTouched() override;

  /// The animator's "dir" for a punch along `dir`: 0.5 straight ahead, 1 toward −x, 0 toward +x.
  /// Sideways counts double, so a diagonal punch swings the bag almost fully.
  static float SwingOf(glm::vec3 dir);

  bool touchedOnce() const { return _touchedOnce; }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;

  float maxHP = 1;
  platform::Ref<platform::TextLabel> hpText;
  int64_t rewardAmount = 0;  // coins
  std::vector<platform::Ref<platform::Rigidbody>> throwObjs;
  platform::Ref<platform::SceneObject> closeObjs;
  bool isEndObj = false;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::ParticleEffect> dieFX;

 private:
  void Die();
  void PayCoins();

  platform::Ref<platform::Transform> _hitPos;
  platform::Ref<platform::Collider> _collider;
  IRunCharacter::Cache _character;
  bool _isDead = false;
  float _hp = 0;
  bool _touchedOnce = false;
};
