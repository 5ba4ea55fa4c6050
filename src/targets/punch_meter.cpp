// The meter's health and display, its regeneration, the pop and the launched reward gate.
#include "targets/punch_meter.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"
#include "progression/stats/stats_handler.h"
#include "targets/camera_shaker.h"
#include "tweens/async_effector.h"
#include "tweens/async_virtual.h"
#include "tweens/generic_extensions.h"

// One row of `rewards`. Its `value` replaces the one on the launched copy of the template, so the
// template's own amount does not count.
void PunchMeter::Reward::Describe(platform::Fields& f) {
  f.Field("type", type);
  f.Field("value", value);
  f.Field("doorTemplate", doorTemplate);
}

void PunchMeter::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("HitPos", _hitPos);
  f.Field("Collider", _collider);
  f.Field("buttonAnim", buttonAnim);
  f.Field("anim", anim);
  f.Field("maxHp", maxHp);
  f.Field("hpRegen", hpRegen);
  f.Field("mesh", mesh);
  f.Field("rewards", rewards);
  // Chooses both the stat name on the label and the row of `rewards` that is launched.
  f.Field("rewardType", rewardType);
  f.Field("spawnPos", spawnPos);
  f.Field("nameText", nameText);
  f.Field("pipeAnim", pipeAnim);
  f.Field("confetti", confetti);
}

void PunchMeter::OnFirstFrame() {
  // Set before the label check, so a meter without a name text still starts with full health.
  _hp = maxHp;
  platform::TextLabel* label = nameText.get();
  if (!label) return;
  Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance();
  const Velka::Stats::Stat* stat = stats ? stats->GetStat(rewardType) : nullptr;
  if (stat) {
    label->SetText(stat->Name());
  } else {
    platform::Log::Error("PunchMeter '" + object().name() +
                         "': no stat table row for its reward stat; the name stays as authored.");
  }
}

void PunchMeter::OnFrame() {
  // A full meter must stop here: ChangeHealth restarts the display tween on every call, even when
  // health stays the same.
  if (_isDead || !(_hp < maxHp)) return;
  ChangeHealth(hpRegen * platform::Time::FrameSeconds());
}

void PunchMeter::OnDestroy() {
  // The tween runs on the shared runner and writes into the mesh: it must not outlive the meter.
  AsyncOperands::GenericExtensions::KillAsync(*this, damageEnum);
}

void PunchMeter::ChangeHealth(float amount) {
  // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined with
  // crossed bounds. A hit of 25 on 10 health leaves 0, not -15.
  _hp = std::clamp(_hp + amount, 0.0f, std::max(maxHp, 0.0f));
  // The old tween goes first, or two of them would write the same blend shape weight.
  AsyncOperands::GenericExtensions::KillAsync(*this, damageEnum);
  platform::SkinnedMeshRenderer* display = mesh.get();
  // Starts from the weight on display, not from the old health, so a change in mid-tween does not
  // make the meter jump.
  const float from = display ? display->GetBlendShapeWeight(0) : 0.0f;
  const float share = maxHp > 0 ? _hp / maxHp : 0.0f;
  // The weight grows as health falls: 15 of 20 health gives a share of 0.75 and so a quarter of
  // `kFullMeter`. A `maxHp` of 0 counts as empty and shows the full weight.
  const float to = (1.0f - std::clamp(share, 0.0f, 1.0f)) * kFullMeter;
  platform::Ref<platform::SkinnedMeshRenderer> target = mesh;
  damageEnum = AsyncOperands::AsyncVirtual::Float(
      from, to, kMeterSeconds,
      [target](float weight) {
        if (target) target->SetBlendShapeWeight(0, weight);
      },
      AsyncOperands::AsyncEffector(AsyncOperands::LerpCurves::OutSine));
}

void PunchMeter::TakeDamage(float damage, glm::vec3 dir) {
  (void)dir;
  if (_isDead) return;
  if (platform::Animator* a = buttonAnim.get()) a->SetTrigger("takeDamage");
  ChangeHealth(-damage);
  if (_hp <= 0.0f) {
    // Should another punch land before PopEnum has set `_isDead`, the pop starts over instead of
    // running twice.
    StopRoutine(popEnum_);
    popEnum_ = StartRoutine(PopEnum());
  }
}

void PunchMeter::OnPlayerTouched() {
  if (_isDead || touchedOnce_) return;
  touchedOnce_ = true;
}

platform::Routine PunchMeter::PopEnum() {
  if (platform::SceneObject* c = confetti.get()) c->SetActive(true);
  if (platform::Animator* a = anim.get()) a->SetTrigger("pop");
  if (platform::Collider* c = _collider.get()) c->SetEnabled(false);
  // Besides ignoring further punches, this stops the regeneration in OnFrame, which would
  // otherwise refill the emptied meter.
  _isDead = true;
  if (platform::Animator* a = pipeAnim.get()) a->SetEnabled(true);
  // The two waits add up: the gate leaves `kShakeDelaySeconds` plus `kLaunchDelaySeconds` after
  // the pop, whether or not a shaker is found.
  co_await platform::Seconds(kShakeDelaySeconds);
  if (ICameraShaker* shaker = ICameraShaker::Find()) {
    shaker->Shake(kShakeSeconds, kShakeAmplitude, kShakeFrequency);
  }
  co_await platform::Seconds(kLaunchDelaySeconds);
  LaunchReward();
}

// The first matching row wins and later duplicates are ignored. The result points into `rewards`,
// so it must not be kept across a change to that vector.
const PunchMeter::Reward* PunchMeter::FindReward() const {
  for (const Reward& reward : rewards) {
    if (reward.type == rewardType) return &reward;
  }
  return nullptr;
}

void PunchMeter::LaunchReward() {
  const Reward* reward = FindReward();
  if (!reward) {
    platform::Log::Error("PunchMeter '" + object().name() +
                         "': no reward entry for its reward stat; no gate launched.");
    return;
  }
  DoorBehaviour* gate = reward->doorTemplate.get();
  if (!gate) {
    platform::Log::Error("PunchMeter '" + object().name() +
                         "': the reward entry has no gate template; no gate launched.");
    return;
  }
  // Without a spawn point the gate appears at the meter's own position.
  const glm::vec3 at = (spawnPos ? spawnPos.get() : &transform())->position();
  platform::SceneObject& copy =
      object().scene().Instantiate(gate->object(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Templates wait switched off inside the meter; the copy is a live gate of the level.
  copy.SetActive(true);
  // The body is optional: a gate without one is still spawned and given its value, but gets no
  // push.
  if (auto* body = copy.GetComponentInChildren<platform::Rigidbody>()) {
    body->AddForce(kLaunchForce, platform::ForceMode::Force);
  }
  auto* launched = copy.GetComponent<DoorBehaviour>();
  if (!launched) return;
  // DoorBehaviour writes its texts from `value` in OnFirstFrame, and nothing here calls UpdateUI,
  // so the amount has to be in place before that first frame.
  launched->value = reward->value;
  spawnedGate_ = launched;
}
