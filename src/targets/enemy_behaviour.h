// EnemyBehaviour: a fighter on the track. Once the character comes within its activation distance
// it walks along z, sways from side to side and watches the lane behind it with a fan of rays;
// when the character is in the fan it punches with one of its two arm rigs, alternating arms, the
// fist following the same curved path as the player's. Hits stun it for a moment; below 1 health
// it dies, hides its renderers and drops a coin pickup worth its reward. The character's punch
// calls TakeDamage and its touch sphere OnPlayerTouched; the punch and the arm placement live in
// enemy_behaviour_punch.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "arms/player_arm.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_label.h"
#include "targets/run_character.h"

class EnemyBehaviour : public platform::Component, public IDamagable {
 public:
  /// Slots of the sight buffer: only the first two ray hits of a fan count.
  static constexpr int kSightSlots = 2;
  /// Scaled seconds a surviving hit keeps the enemy from walking and starting a punch.
  static constexpr float kStunSeconds = 0.2f;
  /// The strike runs this many times faster than the return.
  static constexpr float kStrikePaceFactor = 4.0f;
  /// Scaled seconds the fist rests on the character before it comes back.
  static constexpr float kImpactHoldSeconds = 0.05f;
  static constexpr float kPunchPitchSpread = 0.1f;

  // Contract.
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return _hitPos.get(); }
  /// The body collider; it cannot be replaced through the contract.
  platform::Collider* Collider() const override { return _collider.get(); }
  bool IsDead() const override { return isDead_; }
  float hp() const override { return hp_; }
  /// Loses `damage` health and shows it; dies below 1, else is stunned for 0.2 s (a new hit
  /// restarts the stun). Ignored once dead. `dir` plays no part.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// The first touch while alive hits the character with `damage`.
  void OnPlayerTouched() override;

  /// The sight test: the fan from checkPos along world back into `buffer`; how many it found.
  /// Allocates nothing.
  int Sight();
  /// One punch by the right or the left arm at the character, returned unstarted. Sets
  /// isAttacking at once; a non-positive punchSpeed ends it with the arm back.
  platform::Routine PunchEnum(bool isRight);
  /// Bones of the right arm's chain, also for left punches; 0 without a right arm.
  int BoneCount() const;

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  /// Activation, then the sight check and the walk, while alive and not stunned.
  void OnFrame() override;
  /// The punching arm reaches for targetPos, every other arm follows its animation. Until the
  /// character first comes within activationDistance (or it is hit or touched) the fighter is
  /// dormant: posed once, it then stands as it is, its animator's states running on unposed, and
  /// takes up its pose again the frame it wakes.
  void OnAfterAnimation() override;
  /// Still waiting, unposed, for the character (see OnAfterAnimation).
  bool dormant() const { return resting_; }
  /// The sight fan in red.
  void OnDrawDebug() override;

  float maxHP = 1;
  platform::Ref<platform::Animator> anim;
  std::vector<platform::Ref<platform::Renderer>> _renderers;  // switched off at death
  platform::Ref<platform::ParticleEffect> dieFX;
  float zSpeed = 0;  // units per second along world z; the sign gives the direction
  float xSpeed = 0;  // side-to-side passes per second; the sign picks the starting side
  float xRange = 0;  // sway half-width around the start x
  platform::Ref<platform::TextLabel> hpText;
  platform::LayerMask playerLayer;
  float activationDistance = 0;
  glm::vec3 startPos{0.0f};  // world position on the first frame
  bool isStunned = false;
  std::array<platform::Collider*, kSightSlots> buffer{};  // the sight test's results
  platform::EasingCurve targetMoveCurve;
  std::function<float(float)> xFunc;  // the running punch's side curve; empty when idle
  glm::vec3 targetPos{0.0f};          // where the punching hand reaches this frame
  bool isRightPunch = true;           // the arm of the next punch; flips after every punch
  platform::Ref<PlayerArm> rightArm;
  platform::Ref<PlayerArm> leftArm;
  float damage = 0;
  float punchSpeed = 0;
  int64_t reward = 0;
  bool isAttacking = false;
  glm::vec2 lastAnimBlendTree{0.0f};
  float blendTreeBlendSpeed = 0.4f;    // per frame, clamped to [0, 1] where it is used
  float moveTimer = 0;                 // sway phase
  platform::RoutineHandle damageEnum;  // the running stun
  bool touchedOnce = false;
  float enemyRayLength = 0;
  float enemyRayAngle = 0;  // degrees
  int enemyRayDense = 0;
  platform::Ref<platform::Transform> checkPos;

 private:
  void SightCheck();
  void Walk();
  /// Poses again from this frame on: the character came near, or something reached it.
  void Wake();
  /// Rests (or ends resting): no pose written, the arms' stretch held.
  void SetResting(bool resting);
  void Die();
  void ShowHp();
  platform::Routine StunEnum();
  /// The punch is over: the next one uses the other arm.
  void EndPunch();
  glm::vec3 SightOrigin() const;
  IRunCharacter* Character();

  platform::Ref<platform::Transform> _hitPos;
  platform::Ref<platform::Collider> _collider;
  IRunCharacter::Cache character_;
  float hp_ = 0;
  bool isDead_ = false;
  platform::RoutineHandle punchEnum_;
  bool woken_ = false;
  bool resting_ = false;  // dormant and standing unposed
};
