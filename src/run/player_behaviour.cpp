// The player's lifecycle, stats derivation, the physics-step checks, hits, the red flash, death
// and the debug shapes. The punch routine and the arm placement are in player_behaviour_punch.cpp.
#include "run/player_behaviour.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "helpers/gizmos_extensions.h"
#include "helpers/material_extensions.h"
#include "helpers/number_extensions.h"
#include "levelflow/message_manager.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_shapes.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "progression/stats/stats_handler.h"
#include "run/enemy_comparer.h"
#include "targets/door_behaviour.h"

using Velka::Stats::StatsHandler;

// Once the level has started, each physics step queries the space around one check point and turns
// what it finds into punches, gate changes, hits, pickups or the finish. The queries share two
// small scratch buffers, so a result has to be used before the next query overwrites it. Stats
// flow one way: UpdateStats copies them into plain fields that the checks read, so a changed stat
// has no effect here until that call. isDead and isFinished shut the step checks, and after the
// finish line a routine carries on the punching frame by frame.
platform::Ref<PlayerBehaviour> PlayerBehaviour::instance;

namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldBack{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};
constexpr float kTargetPosGizmoRadius = 0.2f;

// One clock for the punch delay and the hit guard, so stored times and the current time compare
// like with like.
float Now() { return static_cast<float>(platform::Time::GameSeconds()); }

void PlayEffect(const platform::Ref<platform::ParticleEffect>& fx) {
  if (fx) fx->Play();
}

}  // namespace

void PlayerBehaviour::OnCreate() {
  if (!instance) instance = this;
}

void PlayerBehaviour::OnDestroy() {
  // Only the registered player clears the slot, so destroying a surplus one leaves the first
  // reachable.
  if (instance.get() == this) instance = nullptr;
}

void PlayerBehaviour::OnFirstFrame() {
  ig = InGameUI::GetInstance();
  // The character sits below the object that runs forward, so the search goes up from here.
  movementHandler = GetComponentInParent<MovementHandler>();
  if (rightArm) rightArm->Init();
  if (leftArm) leftArm->Init();
  // The lists are never emptied, so each call checks the player still stands.
  const platform::Ref<PlayerBehaviour> self(this);
  if (fists) {
    fists->OnYearRaised.push_back([self] {
      if (self) self->OnFistsUpgraded();
    });
  }
  if (StatsHandler* stats = StatsHandler::GetInstance()) {
    stats->OnPurchaseUIUpdated.push_back([self] {
      if (self) self->UpdateStats(false);
    });
  }
  isRightPunch = true;
  // Until this has run with a StatsHandler present, speed is 0 and CheckEnemy starts no punch.
  UpdateStats(true);
}

bool PlayerBehaviour::LevelStarted() const {
  const LevelState* state = LevelState::GetInstance();
  // Without a LevelState the level counts as not started, which keeps the step checks idle.
  return state && state->levelStarted;
}

void PlayerBehaviour::UpdateStats(bool fromStart) {
  StatsHandler* stats = StatsHandler::GetInstance();
  if (!stats) {
    platform::Log::Error("PlayerBehaviour on '" + object().name() +
                         "': no StatsHandler in the level; the run attributes stay as they are.");
    return;
  }
  auto combined = [stats](StatTypes type) {
    return stats->GetStatValue(type) + stats->GetTempEffect(type);
  };
  const float rate = combined(StatTypes::Rate);
  speed = rate;
  // A Rate of 2 allows a punch every 0.5 s. A Rate of 0 gives an infinite delay and a negative one
  // a negative delay; CheckEnemy returns on either before it reads the delay.
  attackDelay = 1.0f / rate;

  const float year = combined(StatTypes::Year);
  // The cast drops the fraction: a combined year of 1999.7 selects the fist for 1999.
  if (fists) fists->SetFist(static_cast<int>(year), fromStart);

  // Read after SetFist: the Power effect now carries the new fist's rank.
  damage = combined(StatTypes::Power);
  // A combined Range of 10 reaches 2 units ahead.
  enemyRayLength = combined(StatTypes::Range) * 0.2f;

  if (CurrenciesHandler* currencies = CurrenciesHandler::GetInstance()) {
    // Income is read without its temporary effect, unlike the stats above.
    currencies->SetCurrencyMultiplier(CurrencyTypes::Coins, stats->GetStatValue(StatTypes::Income));
  }
}

// The flag only picks the effect to play. The stat itself must be changed before this call, since
// UpdateStats only reads it.
void PlayerBehaviour::OnStatChanges(bool isDebuff) {
  PlayEffect(isDebuff ? debuffFX : buffFX);
  UpdateStats(false);
}

void PlayerBehaviour::OnFistsUpgraded() {
  if (rightArm) rightArm->OnUpgraded();
  if (leftArm) leftArm->OnUpgraded();
}

int PlayerBehaviour::BoneCount() const {
  return rightArm ? static_cast<int>(rightArm->armBones.size()) : 0;
}

glm::vec3 PlayerBehaviour::CheckCenter() const {
  return checkPos ? checkPos->position() : Component::transform().position();
}

int PlayerBehaviour::Overlap(platform::LayerMask mask, float radius) {
  // Only the slots below the returned count belong to this query; later ones may still hold
  // colliders from an earlier one.
  return platform::Physics::OverlapSphereNonAlloc(CheckCenter(), radius, std::span(buffer),
                                                  mask.bits);
}

int PlayerBehaviour::ReachCast() {
  // The cast follows the track, not the character's facing, so turning during a swerve does not
  // swing the reach sideways.
  return platform::Physics::SphereCastNonAlloc(CheckCenter(), rayWidth, kWorldForward,
                                               std::span(rayBuffer), enemyRayLength,
                                               damageableLayer.bits);
}

void PlayerBehaviour::OnPhysicsStep() {
  if (isDead || isFinished || !LevelStarted()) return;
  // Targets come before gates, so a delay or reach changed by a gate in this step first counts for
  // a punch started in a later one.
  CheckEnemy();
  CheckDoor();
  CheckObstacle();
  CheckFinish();
  CheckCollectable();
}

void PlayerBehaviour::CheckEnemy() {
  const int touched = Overlap(damageableLayer, obstacleRange);
  // The finish run also calls this method, and there targets are punched but no longer told they
  // were touched.
  if (touched > 0 && !isFinished) {
    for (int i = 0; i < touched; ++i) {
      if (IDamagable* target = buffer[i]->GetComponentInParent<IDamagable>()) {
        target->OnPlayerTouched();
      }
    }
  }

  // A non-positive Rate never starts a punch (a negative one would give a negative delay).
  if (speed <= 0.0f) return;
  const float now = Now();
  // Both must hold: with a delay of 0.2 s and a punch that takes 0.5 s to come back, the next one
  // starts after 0.5 s.
  if (now - lastAttackTime < attackDelay || isAttacking) return;

  platform::Ref<platform::Transform> target;
  bool hasDamageable = false;
  const int hits = ReachCast();
  if (hits > 0) {
    // Only the filled part is sorted, so leftovers of an earlier cast cannot become the target.
    std::sort(rayBuffer.begin(), rayBuffer.begin() + hits, EnemyComparer());
    target = rayBuffer[0].transform;
    hasDamageable = true;
  } else {
    if (!dummyTarget) return;  // nothing to aim an air punch at
    const float armY =
        rightArm && rightArm->armBone ? rightArm->armBone->position().y : CheckCenter().y;
    // An air punch aims at the end of the reach: with the character at z 20 and a reach of 3, the
    // dummy goes to z 23. The right arm sets the height for left punches too.
    dummyTarget->SetPosition(
        {CheckCenter().x, armY, Component::transform().position().z + enemyRayLength});
    target = dummyTarget;
  }
  // The old routine is stopped before its handle is overwritten, as nothing could stop it
  // afterwards.
  StopRoutine(currentAttack);
  currentAttack = StartRoutine(SetTargetEnum(target, isRightPunch, hasDamageable));
  // Stamped at the start of the punch, so attackDelay runs from start to start and not from the
  // arm's return.
  lastAttackTime = now;
  ++punchesThrown_;
}

void PlayerBehaviour::CheckDoor() {
  const int found = Overlap(doorLayer, obstacleRange);
  for (int i = 0; i < found; ++i) {
    // A collider without a gate on its object or a parent is skipped.
    DoorBehaviour* door = buffer[i]->GetComponentInParent<DoorBehaviour>();
    if (!door) continue;
    // Nothing here remembers a touched gate, so this is called on every step in which the gate's
    // collider is found.
    door->OnPlayerTouched();
    UpdateStats(false);
  }
}

void PlayerBehaviour::CheckObstacle() {
  // Tested again because a target or gate handled earlier in the same step may have ended the run.
  if (isDead) return;
  if (platform::Physics::CheckSphere(CheckCenter(), obstacleRange, obstacleLayer.bits)) {
    // The negative damage selects takenDamage. Contact repeats this call every step, and the guard
    // in TakeDamage thins it to one hit per 0.1 s.
    TakeDamage(-1.0f, kWorldBack);
  }
}

void PlayerBehaviour::CheckFinish() {
  if (isFinished) return;
  if (platform::Physics::CheckSphere(CheckCenter(), obstacleRange, finishLayer.bits)) {
    // Set before the routine starts, because FinishEnum relies on CheckEnemy skipping the touch
    // calls. It also ends the step checks, pickups included, from the next step on.
    isFinished = true;
    finishRoutine_ = StartRoutine(FinishEnum());
  }
}

platform::Routine PlayerBehaviour::FinishEnum() {
  bool isEnded = false;
  if (endRunCam) endRunCam->SetActive(true);
  while (!isEnded) {
    if (finishHandler && movementHandler && movementHandler->player) {
      finishHandler->SetHighScorePos(movementHandler->player->position());
    }
    // The step checks have stopped by now, so the punches are driven from here, once per frame.
    CheckEnemy();
    // Tested after the punch check, so anything in damageableLayer still within obstacleRange ends
    // the run. There is no time limit: without such a contact the loop goes on.
    isEnded = platform::Physics::CheckSphere(CheckCenter(), obstacleRange, damageableLayer.bits);
    co_await platform::NextFrame();
  }
  // Movement stays on until this point, which is what carries the character from the finish line
  // to the target that stops it.
  if (movementHandler) movementHandler->SetEnabled(false);
  if (anim) {
    anim->SetLayerWeight(1, 0.0f);
    anim->SetBool("isRunning", false);
    anim->SetTrigger("win");
  }
  if (InGameUI* flow = InGameUI::GetInstance()) StartRoutine(flow->LevelComplete());
}

void PlayerBehaviour::CheckCollectable() {
  // Pickups have their own radius, while targets, gates, obstacles and the finish line share
  // obstacleRange.
  const int found = Overlap(collectableLayer, collectableRange);
  for (int i = 0; i < found; ++i) {
    if (Currency3D* coin = buffer[i]->GetComponentInParent<Currency3D>()) coin->GetTaken();
  }
}

void PlayerBehaviour::TakeDamage(float damageTaken, glm::vec3 /*dir*/) {
  const float now = Now();
  // A refused hit does not move the stamp: of hits at 5.00, 5.05 and 5.12 s the second is dropped
  // and the third counts, being 0.12 s after the first.
  if (now - lastDamageTime < kDamageGuardSeconds) return;
  lastDamageTime = now;
  if (isDead) return;
  // Only a negative value means the default; a damage of 0 costs no years but still plays the
  // knock-back and the flash.
  if (damageTaken < 0.0f) damageTaken = takenDamage;

  if (StatsHandler* stats = StatsHandler::GetInstance()) {
    // The loss is a temporary effect on Year, and hpValue is not touched. UpdateStats has to
    // follow, or the fist and the damage would stay those of the old year.
    stats->SetTempEffect(StatTypes::Year, -damageTaken, false);
  }
  UpdateStats(false);

  if (MessageManager* messages = MessageManager::Instance.get()) {
    const glm::vec3 at = (hitPos ? hitPos->position() : Component::transform().position());
    platform::Ref<platform::Transform> parent;
    if (movementHandler) parent = movementHandler->player;
    messages->ShowMessage(MessageManager::DamageYearMessage(
                              Velka::Helpers::NumberExtensions::ToUnitString(damageTaken, "0.0")),
                          Message::Type::Damage, std::nullopt, at + kWorldBack,
                          platform::Color::red(), std::nullopt, {}, std::nullopt, parent);
  }
  if (movementHandler) movementHandler->TakeDamage();
  if (anim) anim->SetTrigger("takeDamage");
  // A running flash is not restarted: DamageEnum takes the current colours as the ones to restore,
  // so a start midway would keep the red tint for good.
  if (!isRed) damageRoutine_ = StartRoutine(DamageEnum());
}

platform::Routine PlayerBehaviour::DamageEnum() {
  using Velka::Helpers::MaterialExtensions;
  isRed = true;
  const MaterialExtensions::Materials materials = MaterialExtensions::GetAllMaterials(meshes);
  std::vector<platform::Color> kept;
  kept.reserve(materials.size());
  // Kept by index, because each material has to return to its own colour.
  for (const auto& m : materials) kept.push_back(m->color);

  float t = 0.0f;
  // At a rate of 5 this half lasts about 0.2 s. With frames of 0.06 s, t goes 0.3, 0.6, 0.9, 1.2,
  // so the last pass runs with t at or past 1.
  do {
    t += platform::Time::FrameSeconds() * kFlashRatePerSecond;
    for (size_t i = 0; i < materials.size(); ++i) {
      MaterialExtensions::ColorLerp(materials, platform::Color::red(), t, kept[i],
                                    static_cast<int>(i));
    }
    co_await platform::NextFrame();
  } while (t < 1.0f);

  co_await platform::Seconds(kFlashHoldSeconds);

  t = 0.0f;
  // The same steps with the two colours swapped lead each material back.
  do {
    t += platform::Time::FrameSeconds() * kFlashRatePerSecond;
    for (size_t i = 0; i < materials.size(); ++i) {
      MaterialExtensions::ColorLerp(materials, kept[i], t, platform::Color::red(),
                                    static_cast<int>(i));
    }
    co_await platform::NextFrame();
  } while (t < 1.0f);
  // Cleared only after the way back, so the next flash reads restored colours.
  isRed = false;
}

void PlayerBehaviour::Die() {
  // Keeps a second call from starting LevelFail again or replaying the death.
  if (isDead) return;
  if (movementHandler) movementHandler->speed = 0.0f;
  if (InGameUI* flow = InGameUI::GetInstance()) StartRoutine(flow->LevelFail());
  isDead = true;
  if (anim) {
    // A hit trigger the animator has not yet used up could otherwise fire and interrupt the death
    // animation.
    anim->ResetTrigger("takeDamage");
    anim->SetBool("isRunning", false);
    anim->SetTrigger("die");
    const float dieRate = platform::Random::Value();
    anim->SetFloat("dieRate", dieRate);
    anim->SetLayerWeight(1, 0.0f);
  }
  for (const auto& r : closeRenderersOnDie) {
    if (r) r->SetEnabled(false);
  }
  PlayEffect(dieFX);
}

void PlayerBehaviour::OnPlayerTouched() {
  // CheckEnemy calls this on whatever IDamagable it finds in damageableLayer, so the player's own
  // colliders must stay out of that layer.
  throw std::logic_error("PlayerBehaviour::OnPlayerTouched is not implemented");
}

void PlayerBehaviour::OnDrawDebug() {
  using platform::DebugShapes;
  for (const auto* arm : {rightArm.get(), leftArm.get()}) {
    if (!arm) continue;
    for (const auto& bone : arm->armBones) {
      if (bone) Velka::Helpers::GizmosExtensions::DrawVectorLines(*bone);
    }
  }
  // Without checkPos no ranges are drawn, though the queries still run from the character's own
  // position.
  if (checkPos) {
    const glm::vec3 c = checkPos->position();
    DebugShapes::DrawSphere(c, obstacleRange, platform::Color::blue());
    DebugShapes::DrawSphere(c, collectableRange, platform::Color::green());
    DebugShapes::DrawSphere(c, finishRange, platform::Color::yellow());
    // The two rays mark the sides of the reach cast. Its sphere also extends rayWidth beyond their
    // ends.
    DebugShapes::DrawRay(c + kWorldRight * rayWidth, kWorldForward * enemyRayLength,
                         platform::Color::red());
    DebugShapes::DrawRay(c - kWorldRight * rayWidth, kWorldForward * enemyRayLength,
                         platform::Color::red());
  }
  DebugShapes::DrawSphere(targetPos, kTargetPosGizmoRadius, platform::Color::green());
}

void PlayerBehaviour::Describe(platform::Fields& f) {
  // Speed, damage, delay and reach are left out of the fields below because UpdateStats derives
  // them from the stats.
  Component::Describe(f);
  f.Field("rightArm", rightArm);
  f.Field("leftArm", leftArm);
  f.Field("fists", fists);
  f.Field("anim", anim);
  f.Field("damageableLayer", damageableLayer);
  f.Field("obstacleLayer", obstacleLayer);
  f.Field("doorLayer", doorLayer);
  f.Field("finishLayer", finishLayer);
  f.Field("collectableLayer", collectableLayer);
  f.Field("moneyTarget", moneyTarget);
  f.Field("powFX", powFX);
  f.Field("closeRenderersOnDie", closeRenderersOnDie);
  f.Field("meshes", meshes);
  f.Field("dieFX", dieFX);
  f.Field("endRunCam", endRunCam);
  f.Field("finishHandler", finishHandler);
  f.Field("dummyTarget", dummyTarget);
  f.Field("buffFX", buffFX);
  f.Field("debuffFX", debuffFX);
  f.Field("targetMoveCurve", targetMoveCurve);
  f.Field("shakeCurve", shakeCurve);
  f.Field("punchAnimDelay", punchAnimDelay);
  f.Field("isReseting", isReseting);
  f.Field("rayWidth", rayWidth);
  f.Field("obstacleRange", obstacleRange);
  f.Field("collectableRange", collectableRange);
  f.Field("finishRange", finishRange);
  f.Field("checkPos", checkPos);
  f.Field("HitPos", hitPos);
  f.Field("Collider", collider);
  f.Field("takenDamage", takenDamage);
  f.Method("Die", &PlayerBehaviour::Die);
}
