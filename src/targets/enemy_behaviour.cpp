// The enemy's life: the first frame, activation, the sight check and the walk, hits and the stun,
// death with its coin pickup, the contact hit and the sight fan's debug lines.
#include "targets/enemy_behaviour.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>

#include "arms/arm_stretch.h"
#include "helpers/physics_extensions.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/debug_shapes.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"

namespace {

// Points from the enemy towards a character still approaching from lower z; it serves as the sight
// direction and as the direction of the contact hit.
constexpr glm::vec3 kWorldBack{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The nearest whole number, halves away from zero, with no sign on a rounded zero.
std::string WholeText(float v) {
  // Infinity and NaN have to leave here, because converting them to an integer below is undefined.
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  const double r = std::round(static_cast<double>(v));
  if (r == 0.0) return "0";
  return std::to_string(static_cast<long long>(r));
}

}  // namespace

void EnemyBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("maxHP", maxHP);
  f.Field("anim", anim);
  f.Field("_hitPos", _hitPos);
  f.Field("_collider", _collider);
  f.Field("_renderers", _renderers);
  f.Field("dieFX", dieFX);
  f.Field("zSpeed", zSpeed);
  f.Field("xSpeed", xSpeed);
  f.Field("xRange", xRange);
  f.Field("hpText", hpText);
  f.Field("playerLayer", playerLayer);
  f.Field("activationDistance", activationDistance);
  f.Field("targetMoveCurve", targetMoveCurve);
  // Exposed so that a level can pick the arm of the first punch; EndPunch flips it from then on.
  f.Field("isRightPunch", isRightPunch);
  f.Field("rightArm", rightArm);
  f.Field("leftArm", leftArm);
  f.Field("damage", damage);
  f.Field("punchSpeed", punchSpeed);
  f.Field("reward", reward);
  f.Field("blendTreeBlendSpeed", blendTreeBlendSpeed);
  f.Field("enemyRayLength", enemyRayLength);
  f.Field("enemyRayAngle", enemyRayAngle);
  f.Field("enemyRayDense", enemyRayDense);
  f.Field("checkPos", checkPos);
}

void EnemyBehaviour::OnFirstFrame() {
  // The sway is centred on this x for good: Walk computes x from it anew each time, so a sideways
  // shift made elsewhere is overwritten at the next step.
  startPos = transform().position();
  if (rightArm) rightArm->Init();
  if (leftArm) leftArm->Init();
  // Health is 0 until this line, so it means nothing before the first frame.
  hp_ = maxHP;
  ShowHp();
}

IRunCharacter* EnemyBehaviour::Character() { return IRunCharacter::Find(character_); }

int EnemyBehaviour::BoneCount() const {
  return rightArm ? static_cast<int>(rightArm->armBones.size()) : 0;
}

glm::vec3 EnemyBehaviour::SightOrigin() const {
  return checkPos ? checkPos->position() : transform().position();
}

// Each call reuses `buffer`, so its entries must be read before the next one. PunchEnum compares
// them with the character's body collider; SightCheck needs only the count.
int EnemyBehaviour::Sight() {
  return Velka::Helpers::PhysicsExtensions::OverlapSight(SightOrigin(), kWorldBack, enemyRayLength,
                                                         enemyRayAngle, enemyRayDense,
                                                         std::span(buffer), playerLayer.bits);
}

void EnemyBehaviour::ShowHp() {
  if (hpText) hpText->SetText(WholeText(hp_));
}

void EnemyBehaviour::OnFrame() {
  if (isDead_) return;
  IRunCharacter* character = Character();
  if (!character) return;
  // Signed on purpose: an enemy the character has already passed stays awake.
  const float ahead = transform().position().z - character->transform().position().z;
  if (ahead < activationDistance) Wake();
  // The stun skips only this branch: a punch already under way goes on in its own routine.
  if (ahead < activationDistance && !isStunned) {
    SightCheck();
    Walk();
  }
}

void EnemyBehaviour::SightCheck() {
  IRunCharacter* character = Character();
  // `isAttacking` stays true until EndPunch, which keeps a second punch from starting while the
  // fist is out or returning.
  if (isAttacking || !character || character->IsDead()) return;
  if (Sight() == 0) return;
  // Without a pace a punch would never arrive nor return: none starts.
  if (punchSpeed <= 0.0f) return;
  StopRoutine(punchEnum_);
  // The routine takes its own copy of the flag while OnAfterAnimation reads the member, so the
  // member must not change before EndPunch, or the other arm would be placed.
  punchEnum_ = StartRoutine(PunchEnum(isRightPunch));
}

void EnemyBehaviour::Walk() {
  const float dt = platform::Time::FrameSeconds();
  if (anim) anim->SetBool("isRunning", (xSpeed + zSpeed) != 0.0f);
  moveTimer += xSpeed * dt;
  // Ping-pong of the phase over [0, 1]: out in one pass, back in the next.
  const float r = std::clamp(moveTimer - std::floor(moveTimer / 2.0f) * 2.0f, 0.0f, 2.0f);
  const float p = 1.0f - std::fabs(r - 1.0f);
  const float s = xSpeed >= 0.0f ? xRange : -xRange;
  // With a start x of 0, an `xRange` of 3 and a positive `xSpeed`, phases 0, 0.5, 1, 1.5 and 2
  // give x = -3, 0, 3, 0 and -3. A negative `xSpeed` flips s, so the sway begins at +3.
  const float x = startPos.x - s + 2.0f * s * p;

  const glm::vec3 here = transform().position();
  // Compares the position before the move with the new x, so it gives this step's sideways
  // direction. The z sign below is reversed: walking towards +z blends to -1.
  const float bx = here.x > x ? -1.0f : 1.0f;
  const float by = zSpeed > 0.0f ? -1.0f : (zSpeed < 0.0f ? 1.0f : 0.0f);
  // Closes a share of the gap per frame: at 0.4, a turn from 1 to -1 runs 1, 0.2, -0.28. A higher
  // frame rate therefore turns faster.
  lastAnimBlendTree +=
      (glm::vec2(bx, by) - lastAnimBlendTree) * std::clamp(blendTreeBlendSpeed, 0.0f, 1.0f);
  if (anim) {
    anim->SetFloat("x", lastAnimBlendTree.x);
    anim->SetFloat("y", lastAnimBlendTree.y);
  }
  transform().SetPosition({x, here.y, here.z + zSpeed * dt});
}

// `woken_` is not cleared again, so OnAfterAnimation cannot put a woken fighter back to rest.
void EnemyBehaviour::Wake() {
  woken_ = true;
  if (resting_) SetResting(false);
}

void EnemyBehaviour::SetResting(bool resting) {
  resting_ = resting;
  if (anim) anim->SetPoseWrites(!resting);
  // Standing unposed, nothing moves the arms' bones: their stretch need not even look.
  for (const PlayerArm* arm : {rightArm.get(), leftArm.get()}) {
    if (!arm) continue;
    if (auto* stretch = arm->GetComponent<ArmStretch>()) stretch->SetHeld(resting);
  }
}

void EnemyBehaviour::TakeDamage(float damageTaken, glm::vec3 /*dir*/) {
  if (isDead_) return;
  Wake();
  hp_ -= damageTaken;
  ShowHp();
  if (anim) anim->SetTrigger("takeDamage");
  // The limit is 1, not 0: health of exactly 1 survives, while 0.6 dies although it would round to
  // "1" on the label.
  if (hp_ < 1.0f) {
    Die();
    return;
  }
  // Without this the older stun would end the newer one early: after hits at 0 and 0.15 s it would
  // clear `isStunned` at 0.2 s instead of 0.35 s.
  StopRoutine(damageEnum);
  damageEnum = StartRoutine(StunEnum());
}

platform::Routine EnemyBehaviour::StunEnum() {
  isStunned = true;
  co_await platform::Seconds(kStunSeconds);
  isStunned = false;
}

void EnemyBehaviour::Die() {
  if (platform::Collider* c = _collider.get()) c->SetEnabled(false);
  const float dieRate = platform::Random::Value();
  if (anim) {
    // TakeDamage has just set this trigger; it is cleared so that the hit reaction does not
    // compete with "die".
    anim->ResetTrigger("takeDamage");
    anim->SetBool("isRunning", false);
    anim->SetTrigger("die");
    anim->SetFloat("dieRate", dieRate);
  }
  // From here OnFrame, hits and touches return early. A punch in flight is not stopped, but
  // PunchEnum checks this flag before it deals damage.
  isDead_ = true;
  if (dieFX) dieFX->Play();
  for (const auto& r : _renderers) {
    if (r) r->SetEnabled(false);
  }
  if (hpText) hpText->object().SetActive(false);

  CurrenciesHandler* money = CurrenciesHandler::GetInstance();
  // A missing handler and a failed drop end in the same error; the enemy is dead in either case.
  if (!money || !money->Drop3DCurrency(reward, CurrencyTypes::Coins, transform().position())) {
    platform::Log::Error("EnemyBehaviour '" + object().name() +
                         "': no coin pickup template in the level; its reward is not dropped.");
  }
}

void EnemyBehaviour::OnPlayerTouched() {
  if (isDead_ || touchedOnce) return;
  Wake();
  // Spent even when no character is found below, so a later touch deals nothing.
  touchedOnce = true;
  if (IRunCharacter* character = Character()) character->TakeDamage(damage, kWorldBack);
}

void EnemyBehaviour::OnDrawDebug() {
  // The fan's edges are drawn inclusive of +angle/2; with no rays there is no fan to draw.
  if (enemyRayDense <= 0) return;
  const glm::vec3 from = SightOrigin();
  // A dense of 4 over 60 degrees draws five lines, at -30, -15, 0, 15 and 30.
  for (int i = 0; i <= enemyRayDense; ++i) {
    const float turn = -enemyRayAngle / 2.0f +
                       enemyRayAngle * static_cast<float>(i) / static_cast<float>(enemyRayDense);
    const glm::vec3 dir = glm::angleAxis(glm::radians(turn), kWorldUp) * kWorldBack;
    platform::DebugShapes::DrawLine(from, from + dir * enemyRayLength, platform::Color::red());
  }
}
