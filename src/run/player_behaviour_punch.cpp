// The punch routine (wind-up, forward travel with the re-check, impact, return) and the
// after-animation arm placement of PlayerBehaviour. Kept apart from the run loop because the
// punch is one long routine with its own effects.
#include <algorithm>
#include <span>

#include "arms/punch_path.h"
#include "helpers/number_extensions.h"
#include "levelflow/audio_manager.h"
#include "levelflow/message_manager.h"
#include "platform/anim/scale_pulse.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/physics.h"
#include "platform/services/random.h"
#include "run/camera_handler.h"
#include "run/player_behaviour.h"
#include "targets/door_behaviour.h"

namespace {

// Plays one punch as a routine and lays the arms after each animation update. CheckEnemy starts
// SetTargetEnum, which moves targetPos out to the aim point and back while xFunc holds the side
// curve; OnAfterAnimation reads both to bend the punching arm. isAttacking spans the whole motion,
// and EndPunch closes it and swaps arms. References are tested again after waits, because arms and
// targets can go in between.
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldBack{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kPowFXOffset{0.0f, 0.1f, -0.1f};
constexpr float kPowFXBack = 0.5f;
constexpr float kMessageBack = 0.5f;
constexpr float kPunchPitchSpread = 0.1f;
// Damage is divided by this before the shake curve is read.
constexpr float kShakeDamageScale = 10.0f;

float Now() { return static_cast<float>(platform::Time::GameSeconds()); }
// As a timed wait judges it: frame times are float sums, so a hair short counts as reached.
constexpr double kTimeEpsilon = 1e-6;
bool TimeReached(double until) { return platform::Time::GameSeconds() + kTimeEpsilon >= until; }

// Above a gate's highest text by more than a damage number's own height, so the number and its
// upward drift leave the gate's amount readable.
constexpr float kGateTextClearance = 1.2f;

// Where a landed punch's damage number starts: over the fist, or above a gate's texts.
glm::vec3 DamageMessageStart(IDamagable& hit, glm::vec3 fist) {
  glm::vec3 start = fist + kWorldUp + kWorldBack * kMessageBack;
  auto* gate = hit.transform().object().GetComponent<DoorBehaviour>();
  if (!gate) return start;
  for (const auto& label : {gate->amountText, gate->nameText, gate->offsetText}) {
    if (label) start.y = std::max(start.y, label->transform().position().y + kGateTextClearance);
  }
  return start;
}

}  // namespace

// Written next to the routine it sums up: wind-up, forward travel, return, the impact's hold.
float PlayerBehaviour::PunchPeriodSeconds() const {
  if (Speed() <= 0.0f) return 0.0f;
  const float punch =
      (punchAnimDelay + 1.0f / kForwardRatePerSecond + 1.0f / kReturnRatePerSecond) / Speed() +
      kImpactHoldSeconds;
  return std::max(attackDelay, punch);
}

// Each path through the routine that runs to its end must pass here, or isAttacking stays set and
// CheckEnemy starts no further punch.
void PlayerBehaviour::EndPunch() {
  xFunc = nullptr;
  isAttacking = false;
  isRightPunch = !isRightPunch;
  setArmsToAnim = true;
}

platform::Routine PlayerBehaviour::SetTargetEnum(platform::Ref<platform::Transform> target,
                                                 bool isRight, bool hasDamageable) {
  const float startTime = Now();
  platform::Ref<IDamagable> damageable;
  if (hasDamageable && target) damageable = target->object().GetComponentInParent<IDamagable>();
  if (damageable && damageable->HitPos()) target = damageable->HitPos();

  setArmsToAnim = false;
  isAttacking = true;
  PlayerArm* arm = isRight ? rightArm.get() : leftArm.get();

  // A punch needs a pace and an arm to throw; without either it ends with the arm back.
  if (Speed() <= 0.0f || !arm || !target) {
    EndPunch();
    co_return;
  }

  if (anim) {
    anim->SetTrigger("attack");
    anim->SetBool("isLeft", !isRight);
    anim->SetFloat("attackSpeed", Speed());
  }
  // The wind-up keeps the length worked out at its start, but a pace that falls to 0 or below
  // ends it at once: the punch is over and the arm goes back.
  const float windUpSeconds = punchAnimDelay / Speed();
  if (windUpSeconds <= 0.0f) {
    co_await platform::NextFrame();
  } else {
    const double windUpEnd = platform::Time::GameSeconds() + static_cast<double>(windUpSeconds);
    co_await platform::Until(
        [this, windUpEnd] { return Speed() <= 0.0f || TimeReached(windUpEnd); });
  }
  if (anim) anim->SetFloat("attackSpeed", 1.0f);
  if (Speed() <= 0.0f) {
    EndPunch();
    co_await platform::Seconds(startTime + kPunchLeastSeconds - Now());
    if (anim) anim->SetTrigger("idle");
    co_return;
  }

  const float f = platform::Random::Range(PunchPath::kMinExponent, PunchPath::kMaxExponent);
  const PunchPath path(BoneCount(), isRight, f);
  xFunc = path.Function();

  // The arm may have gone during the wind-up.
  arm = isRight ? rightArm.get() : leftArm.get();
  targetPos = arm && arm->armBone ? arm->armBone->position() : Component::transform().position();
  if (arm) arm->StartOffsets(this);
  const glm::vec3 startPos = targetPos;
  float t = 0.0f;
  bool abandoned = false;
  bool paceLost = false;
  // Only a punch at a target contract re-checks and lands; one that goes mid-punch is missed.
  const bool checksTarget = hasDamageable && damageable;

  auto aheadOfCharacter = [this, &damageable]() {
    return damageable->transform().position().z - Component::transform().position().z;
  };
  // The aim point's last position, kept should the target go mid-punch.
  glm::vec3 aim = target->position();

  for (;;) {
    if (Speed() <= 0.0f) {
      paceLost = true;
      break;
    }
    t += platform::Time::FrameSeconds() * Speed() * kForwardRatePerSecond;
    if (checksTarget) {
      if (!damageable) {
        abandoned = true;
        break;
      }
      const int hits = ReachCast();
      bool seen = false;
      for (int i = 0; i < hits && !seen; ++i) {
        seen = rayBuffer[i].collider && rayBuffer[i].collider == damageable->Collider();
      }
      if (!seen || aheadOfCharacter() < kAbandonAheadDistance) {
        abandoned = true;
        break;
      }
    }
    if (target) aim = target->position();
    targetPos = path.Point(startPos, aim, t, targetMoveCurve);
    co_await platform::NextFrame();
    if (t >= 1.0f) break;
  }

  if (!abandoned && !paceLost) {
    if (checksTarget && damageable && aheadOfCharacter() > kLandAheadDistance) {
      arm = isRight ? rightArm.get() : leftArm.get();
      const glm::vec3 dir = arm ? arm->GetDir() : glm::vec3(0.0f, 0.0f, 1.0f);
      damageable->TakeDamage(damage, dir);
      // The target gives under the blow: its body squashes for a moment.
      if (auto* squash =
              damageable->transform().object().GetComponentInChildren<platform::ScalePulse>()) {
        squash->Play();
      }

      const float amplitude = shakeCurve.Evaluate(damage / kShakeDamageScale);
      if (CameraHandler::instance)
        CameraHandler::instance->Shake(kShakeSeconds, amplitude, amplitude);
      if (rightArm) rightArm->StopOffsets();
      if (leftArm) leftArm->StopOffsets();
      if (target) aim = target->position();
      if (!powFX.empty()) {
        const int pick = platform::Random::Range(0, static_cast<int>(powFX.size()));
        if (platform::ParticleEffect* fx = powFX[static_cast<size_t>(pick)].get()) {
          fx->transform().SetPosition(aim + kPowFXOffset + kWorldBack * kPowFXBack);
          fx->Play();
        }
      }
      if (AudioManager::instance) AudioManager::instance->Play("punch", kPunchPitchSpread);
      platform::Haptics::SoftImpact();
      if (MessageManager::Instance) {
        MessageManager::Instance->ShowMessage(
            MessageManager::DamageMessage(Velka::Helpers::NumberExtensions::ToUnitString(damage)),
            Message::Type::Damage, std::nullopt, DamageMessageStart(*damageable, targetPos),
            platform::Color::white());
      }
    }
    co_await platform::Seconds(kImpactHoldSeconds);
  }

  // Return: the fist comes back towards the hand from wherever it got to.
  while (!paceLost && t > 0.0f) {
    if (Speed() <= 0.0f) break;
    t -= platform::Time::FrameSeconds() * Speed() * kReturnRatePerSecond;
    arm = isRight ? rightArm.get() : leftArm.get();
    const glm::vec3 hand =
        arm && arm->handBone ? arm->handBone->position() : Component::transform().position();
    if (target) aim = target->position();
    targetPos = path.Point(hand, aim, t, targetMoveCurve);
    co_await platform::NextFrame();
  }

  EndPunch();
  co_await platform::Seconds(startTime + kPunchLeastSeconds - Now());
  if (anim) anim->SetTrigger("idle");
}

void PlayerBehaviour::OnAfterAnimation() {
  PlayerArm* right = rightArm.get();
  PlayerArm* left = leftArm.get();
  if (isAttacking) {
    PlayerArm* punching = isRightPunch ? right : left;
    PlayerArm* other = isRightPunch ? left : right;
    // Runs after the animator has posed the bones, so the placement wins for this frame.
    if (xFunc && !isReseting && punching) punching->SetArmPosition(targetPos, xFunc);
    if (other) other->SetArmBonesToAnim();
  } else {
    if (right) right->SetArmBonesToAnim();
    if (left) left->SetArmBonesToAnim();
  }
}
