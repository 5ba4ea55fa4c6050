// The enemy's punch (strike with the sight re-check, hit, return) and the after-animation arm
// placement. Kept apart from the enemy's life because the punch is one long routine.
#include "arms/punch_path.h"
#include "levelflow/audio_manager.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/services/random.h"
#include "targets/enemy_behaviour.h"

namespace {

// The direction handed to the character when the punching arm has gone: towards it.
constexpr glm::vec3 kStrikeFallbackDir{0.0f, 0.0f, -1.0f};

}  // namespace

void EnemyBehaviour::EndPunch() {
  xFunc = nullptr;
  isRightPunch = !isRightPunch;
  if (anim) anim->SetTrigger("idle");
  isAttacking = false;
}

platform::Routine EnemyBehaviour::PunchEnum(bool isRight) {
  const platform::Ref<IRunCharacter> target(Character());
  isAttacking = true;
  const platform::Ref<PlayerArm> arm = isRight ? rightArm : leftArm;
  if (!target || !arm || punchSpeed <= 0.0f) {
    EndPunch();
    co_return;
  }
  // The hit point is followed while it moves; should it go, its last place is kept.
  const platform::Ref<platform::Transform> hitPos(target->HitPos());
  auto aimPoint = [&target, &hitPos](glm::vec3 last) {
    if (hitPos) return hitPos->position();
    return target ? target->transform().position() : last;
  };
  glm::vec3 aim = aimPoint(glm::vec3(0.0f));

  const float f = platform::Random::Range(PunchPath::kMinExponent, PunchPath::kMaxExponent);
  const PunchPath path(BoneCount(), isRight, f);
  xFunc = path.Function();
  targetPos = arm->armBone ? arm->armBone->position() : transform().position();
  const glm::vec3 start = targetPos;
  arm->StartOffsets(this);
  float t = 0.0f;
  bool arrived = false;
  bool paceLost = false;

  for (;;) {
    if (punchSpeed <= 0.0f) {
      paceLost = true;
      break;
    }
    t += platform::Time::FrameSeconds() * punchSpeed * kStrikePaceFactor;
    // The character must still be in the fan: otherwise the fist turns back in this frame.
    const int found = Sight();
    platform::Collider* body = target ? target->Collider() : nullptr;
    bool seen = false;
    for (int i = 0; i < found && !seen; ++i) seen = body && buffer[static_cast<size_t>(i)] == body;
    if (!seen) break;
    aim = aimPoint(aim);
    targetPos = path.Point(start, aim, t, targetMoveCurve);
    co_await platform::NextFrame();
    if (t >= 1.0f) {
      arrived = true;
      break;
    }
  }

  if (arrived) {
    if (!isDead_ && target) {
      const glm::vec3 dir = arm ? arm->GetDir() : kStrikeFallbackDir;
      target->TakeDamage(damage, dir);
      if (rightArm) rightArm->StopOffsets();
      if (leftArm) leftArm->StopOffsets();
      if (AudioManager::instance) AudioManager::instance->Play("punch", kPunchPitchSpread);
      platform::Haptics::RigidImpact();
    }
    co_await platform::Seconds(kImpactHoldSeconds);
  }

  // The return: from wherever the fist got to, back towards the hand.
  while (!paceLost && t > 0.0f && punchSpeed > 0.0f) {
    t -= platform::Time::FrameSeconds() * punchSpeed;
    aim = aimPoint(aim);
    const glm::vec3 hand =
        arm && arm->handBone ? arm->handBone->position() : transform().position();
    targetPos = path.Point(hand, aim, t, targetMoveCurve);
    co_await platform::NextFrame();
  }
  EndPunch();
}

void EnemyBehaviour::OnAfterAnimation() {
  if (resting_) return;
  PlayerArm* right = rightArm.get();
  PlayerArm* left = leftArm.get();
  if (isAttacking) {
    PlayerArm* punching = isRightPunch ? right : left;
    PlayerArm* other = isRightPunch ? left : right;
    if (xFunc && punching) punching->SetArmPosition(targetPos, xFunc);
    if (other) other->SetArmBonesToAnim();
    return;
  }
  if (right) right->SetArmBonesToAnim();
  if (left) left->SetArmBonesToAnim();
  // Posed once, a fighter the character has not reached stands as it is until it wakes: its
  // idle sway and arm placement were most of a level's frame when many stood waiting.
  if (!woken_ && !isDead_) SetResting(true);
}
