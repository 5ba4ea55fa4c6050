// PunchMeter: a strength tester on the track. The arms punch its button; the meter (blend shape
// 0 of its mesh) shows the damage taken, and its health regenerates, so it has to be emptied
// faster than it recovers. Emptied, it pops with confetti, shakes the camera and launches a stat
// gate of its reward stat down the track. Punches call TakeDamage; the player's tick calls
// OnPlayerTouched, which never hurts.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/text_label.h"
#include "progression/stats/stat_types.h"
#include "targets/damagable.h"
#include "targets/door_behaviour.h"

class PunchMeter : public platform::Component, public IDamagable {
 public:
  /// One stat the meter may give: the gate template launched for it and the amount it carries.
  struct Reward {
    StatTypes type = StatTypes::Rate;
    float value = 0;
    platform::Ref<DoorBehaviour> doorTemplate;
    void Describe(platform::Fields& f);
  };

  static constexpr float kMeterSeconds = 0.2f;  // each meter tween
  static constexpr float kShakeDelaySeconds = 0.15f;
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kShakeAmplitude = 0.7f;
  static constexpr float kShakeFrequency = 0.2f;
  static constexpr float kLaunchDelaySeconds = 0.2f;
  static constexpr glm::vec3 kLaunchForce{0.0f, 50.0f, 1000.0f};  // plain force mode
  static constexpr float kFullMeter = 100.0f;                     // blend-shape weight at no health

  // Contract.
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return _hitPos.get(); }
  platform::Collider* Collider() const override { return _collider.get(); }
  bool IsDead() const override { return _isDead; }
  float hp() const override { return _hp; }
  /// Presses the button and removes `damage`; at or below 0 health the meter pops. Ignored once
  /// dead; `dir` plays no part.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// Notes the touch; the meter never hurts the character.
  void OnPlayerTouched() override;

  /// Changes health by `amount` within [0, maxHp] and starts the meter toward it from where it
  /// stands, cutting the running meter tween.
  void ChangeHealth(float amount);
  /// The reward entry for rewardType, or nullptr when `rewards` has none.
  const Reward* FindReward() const;

  bool touchedOnce() const { return touchedOnce_; }
  /// The gate the pop launched; null before, or when no entry matched.
  DoorBehaviour* spawnedGate() const { return spawnedGate_.get(); }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  /// Regeneration toward maxHp, while alive.
  void OnFrame() override;
  void OnDestroy() override;

  platform::Ref<platform::Animator> buttonAnim;
  platform::Ref<platform::Animator> anim;
  float maxHp = 1;
  float hpRegen = 0;  // health per second of scaled time
  platform::Ref<platform::SkinnedMeshRenderer> mesh;
  std::vector<Reward> rewards;
  StatTypes rewardType = StatTypes::Rate;
  platform::Ref<platform::Transform> spawnPos;
  platform::Ref<platform::TextLabel> nameText;
  platform::Ref<platform::Animator> pipeAnim;
  platform::Ref<platform::SceneObject> confetti;
  platform::RoutineHandle damageEnum;

 private:
  platform::Routine PopEnum();
  void LaunchReward();

  platform::Ref<platform::Transform> _hitPos;
  platform::Ref<platform::Collider> _collider;
  platform::Ref<DoorBehaviour> spawnedGate_;
  platform::RoutineHandle popEnum_;
  bool _isDead = false;
  float _hp = 0;
  bool touchedOnce_ = false;
};
