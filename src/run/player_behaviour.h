// PlayerBehaviour: the player's character during a run. Derives the run attributes (punch rate,
// damage, reach, coin multiplier, fist) from the stats, senses the track once per physics step
// (targets, stat gates, obstacles, the finish line, pickups), schedules and drives the punches
// (SetTargetEnum), lays the arms after animation, takes hits as lost years, flashes red and dies.
// One per level, reached through `instance`; targets, gates and the fists call it.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "arms/player_arm.h"
#include "levelflow/in_game_ui.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "run/finish_handler.h"
#include "run/fists_handler.h"
#include "run/movement_handler.h"
#include "targets/run_character.h"

class PlayerBehaviour : public platform::Component, public IRunCharacter {
 public:
  /// Slots of the overlap and reach-cast buffers: a sixth collider in one query is not seen.
  static constexpr int kBufferSize = 5;
  /// Least scaled seconds between two accepted hits.
  static constexpr float kDamageGuardSeconds = 0.1f;
  /// Pace of each half of the red flash (1 / its length in seconds) and the hold between them.
  static constexpr float kFlashRatePerSecond = 5.0f;
  static constexpr float kFlashHoldSeconds = 0.25f;
  /// Nearest a target may come ahead of the character while the fist travels, and when it lands.
  static constexpr float kAbandonAheadDistance = 0.5f;
  static constexpr float kLandAheadDistance = 0.1f;
  /// Pace of the fist: forward and return progress per second at Speed 1.
  static constexpr float kForwardRatePerSecond = 4.0f;
  static constexpr float kReturnRatePerSecond = 2.0f;
  /// Hold after an impact, and the least length of a punch before "idle" is set.
  static constexpr float kImpactHoldSeconds = 0.05f;
  static constexpr float kPunchLeastSeconds = 0.5f;
  static constexpr float kShakeSeconds = 0.15f;

  /// The first live player of the level; tests false once it is gone.
  static platform::Ref<PlayerBehaviour> instance;

  /// Re-derives speed, attackDelay, the fist, damage, reach and the coin multiplier from the
  /// stats (value plus temporary effect). `fromStart` only on the first frame.
  void UpdateStats(bool fromStart);
  /// A gate changed a stat: plays the buff or debuff effect, then re-derives.
  void OnStatChanges(bool isDebuff) override;
  /// The year went up: both arms pulse.
  void OnFistsUpgraded();
  /// Ends the run as lost; once.
  void Die();

  /// Touches targets in reach and, when the punch delay has passed and no punch is under way,
  /// starts the next punch at the nearest target ahead or an air punch. Physics step or frame.
  void CheckEnemy();
  void CheckDoor();
  void CheckObstacle();
  void CheckFinish();
  void CheckCollectable();

  /// One punch from wind-up to the arm's return, returned unstarted. A non-positive Speed ends
  /// it at once with the arm back.
  platform::Routine SetTargetEnum(platform::Ref<platform::Transform> target, bool isRight,
                                  bool hasDamageable);
  /// The finish run: keeps punching and moving the high score until a standing target is
  /// touched, then the win and the level's completion. Started by CheckFinish.
  platform::Routine FinishEnum();

  /// Pace of a punch: the combined Rate × 0.2.
  float Speed() const { return speed * 0.2f; }
  /// Seconds from one punch's start to the next at the current stats: a punch starts once the
  /// delay has passed and the last one is back, so the slower of attackDelay and one punch's run
  /// from wind-up to return (SetTargetEnum); 0 while Speed is not positive (no punch starts).
  float PunchPeriodSeconds() const;
  /// Bones of the right arm's chain, also for left punches; 0 without a right arm.
  int BoneCount() const;
  /// Punches started this run, air punches included (read by the autoplay report).
  int punchesThrown() const { return punchesThrown_; }
  /// Sets attackDelay to 1 / value.
  void SetAttackRate(float value) { attackDelay = 1.0f / value; }

  // IDamagable
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return hitPos.get(); }
  platform::Collider* Collider() const override { return collider.get(); }
  bool IsDead() const override { return isDead; }
  float hp() const override { return hpValue; }
  /// A hit: `damage` years lost (a negative damage means takenDamage); `dir` is not read.
  /// At most one hit per 0.1 s, counted also while dead.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// Not supported on the player: throws std::logic_error.
  void OnPlayerTouched() override;

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnAfterAnimation() override;
  void OnDestroy() override;
  void OnDrawDebug() override;

  platform::Ref<PlayerArm> rightArm;
  platform::Ref<PlayerArm> leftArm;
  platform::Ref<FistsHandler> fists;
  platform::Ref<platform::Animator> anim;
  platform::LayerMask damageableLayer;
  platform::LayerMask obstacleLayer;
  platform::LayerMask doorLayer;
  platform::LayerMask finishLayer;
  platform::LayerMask collectableLayer;
  platform::Ref<platform::Transform> moneyTarget;  // not read
  std::vector<platform::Ref<platform::ParticleEffect>> powFX;
  std::vector<platform::Ref<platform::Renderer>> closeRenderersOnDie;
  std::vector<platform::Ref<platform::Renderer>> meshes;
  platform::Ref<platform::ParticleEffect> dieFX;
  platform::Ref<MovementHandler> movementHandler;  // this object or a parent, on the first frame
  platform::Ref<InGameUI> ig;                      // found on the first frame; may be empty
  float damage = 0;
  float speed = 0;  // combined Rate
  float attackDelay = 0;
  std::array<platform::Collider*, kBufferSize> buffer{};  // scratch of one query at a time
  std::array<platform::RaycastHit, kBufferSize> rayBuffer{};
  bool isFinished = false;
  platform::Ref<platform::SceneObject> endRunCam;
  platform::Ref<FinishHandler> finishHandler;
  platform::Ref<platform::Transform> dummyTarget;
  float lastAttackTime = 0;
  bool isRightPunch = false;
  platform::RoutineHandle currentAttack;
  platform::Ref<platform::ParticleEffect> buffFX;
  platform::Ref<platform::ParticleEffect> debuffFX;
  platform::EasingCurve targetMoveCurve;
  std::function<float(float)> xFunc;  // the side curve of the punch in flight, else empty
  bool setArmsToAnim = false;
  glm::vec3 targetPos{0.0f};
  platform::EasingCurve shakeCurve;
  float punchAnimDelay = 0;
  bool isAttacking = false;
  bool isReseting = false;
  float enemyRayLength = 0;
  float rayWidth = 0;
  float obstacleRange = 0;
  float collectableRange = 0;
  float finishRange = 0;
  platform::Ref<platform::Transform> checkPos;
  platform::Ref<platform::Transform> hitPos;   // authored as HitPos
  platform::Ref<platform::Collider> collider;  // authored as Collider
  bool isDead = false;
  float hpValue = 0;
  float lastDamageTime = 0;
  float takenDamage = 0;
  bool isRed = false;

 private:
  platform::Routine DamageEnum();
  /// The level's run flags: its InGameUI, or a bare LevelState.
  bool LevelStarted() const;
  glm::vec3 CheckCenter() const;
  /// Overlap query of `mask` within `radius` into `buffer`; the count.
  int Overlap(platform::LayerMask mask, float radius);
  /// Reach cast into `rayBuffer`; the count.
  int ReachCast();
  /// Step 17 of a punch: the arm is back and the next punch uses the other arm.
  void EndPunch();
  platform::RoutineHandle damageRoutine_;
  platform::RoutineHandle finishRoutine_;
  int punchesThrown_ = 0;
};
