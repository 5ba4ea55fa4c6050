// The block's health, thresholds, death, touch, and the two helpers its authored events call.
#include "targets/block_behaviour.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"
#include "platform/services/float_text.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/slider.h"
#include "progression/currencies/currencies_handler.h"
#include "tweens/generic_extensions.h"
#include "tweens/ui_extensions.h"

namespace {
constexpr float kSliderSlideSeconds = 0.1f;
// A thrown piece spins about y and flies up and back toward the character (plain force mode).
constexpr float kThrowTorqueMax = 5000.0f;
constexpr float kThrowForceSideMax = 150.0f;
constexpr float kThrowForceUpMin = 200.0f;
constexpr float kThrowForceUpMax = 400.0f;
constexpr float kThrowForceBackMin = -1000.0f;
constexpr float kThrowForceBackMax = -300.0f;
}  // namespace

void BlockBehaviour::TresholdUnit::Describe(platform::Fields& f) {
  f.Field("treshold", treshold);
  f.Field("onTresholdReached", onTresholdReached);
  f.Field("isDone", isDone);
}

void BlockBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("tresholds", tresholds);
  f.Field("takeDamageByOne", takeDamageByOne);
  f.Field("OnDestroyed", OnDestroyed);
  f.Field("OnTouched", OnTouched);
  f.Field("maxHP", maxHP);
  f.Field("hpRegen", hpRegen);
  f.Field("hpSlider", hpSlider);
  f.Field("HitPos", _hitPos);
  f.Field("Collider", _collider);
  f.Method("ThrowObject", &BlockBehaviour::ThrowObject);
  f.Method("SpawnMoney", &BlockBehaviour::SpawnMoney);
  f.Method("Disable", &BlockBehaviour::Disable);
  f.Method("DisableTouch", &BlockBehaviour::DisableTouch);
}

// _hp is 0 until this runs, so health means nothing before the first frame.
void BlockBehaviour::OnFirstFrame() { _hp = maxHP; }

void BlockBehaviour::OnFrame() {
  if (_isDead) return;  // a disabled block gets no frames at all
  const float dt = platform::Time::FrameSeconds();
  // The upper bound is kept at 0 or more because std::clamp needs its low bound not above its high
  // one. A negative hpRegen drains health to 0 without killing: Die is reached only from
  // TakeDamage.
  _hp = std::clamp(_hp + hpRegen * dt, 0.0f, std::max(maxHP, 0.0f));
  UpdateUI();
}

void BlockBehaviour::UpdateUI() {
  platform::Slider* slider = hpSlider.get();
  if (!slider) return;
  slider->object().SetActive(_hp < maxHP);
  const float share = maxHP != 0 ? _hp / maxHP : 0.0f;
  // The slide already heads there: restarting it every frame would only cost a routine a frame.
  if (share == _shownShare) return;
  _shownShare = share;
  // The running slide is ended before its handle is overwritten, since afterwards sliderEnum could
  // no longer reach it.
  if (sliderEnum) AsyncOperands::GenericExtensions::KillAsync(*this, sliderEnum);
  sliderEnum = AsyncOperands::UIExtensions::AsyncValue(*slider, share, kSliderSlideSeconds);
}

void BlockBehaviour::TakeDamage(float damage, glm::vec3 dir) {
  (void)dir;
  platform::Log::Info(platform::FloatText::Format(damage));
  // Punches call this directly, whether or not the component is enabled, so enabled() has to be
  // tested here although OnFrame can do without it.
  if (!enabled() || _isDead) return;
  _hp -= takeDamageByOne ? 1.0f : damage;
  UpdateUI();
  // Taken once for the whole loop, so one hit can fire several thresholds. With maxHP 10, a hit of
  // 5 gives 0.5: a threshold of 0.75 fires, while one of exactly 0.5 waits for a lower share.
  // Regeneration does not rearm a threshold that is done.
  const float ratio = maxHP != 0 ? _hp / maxHP : 0.0f;
  for (TresholdUnit& unit : tresholds) {
    if (unit.treshold > ratio && !unit.isDone) {
      unit.onTresholdReached.Invoke();
      unit.isDone = true;
    }
  }
  // Tested after the thresholds, so the killing hit still fires those it passes. With
  // takeDamageByOne, maxHP 3 and no regeneration, health goes 2, 1, 0 and the third hit kills; a
  // leftover of 0.5 would count as dead too.
  if (_hp < 1.0f) Die();
}

void BlockBehaviour::Die() {
  // Set before OnDestroyed runs, so a listener that damages or touches the block again is turned
  // away instead of starting a second death.
  _isDead = true;
  OnDestroyed.Invoke();
  if (platform::Collider* c = _collider.get()) c->SetEnabled(false);
  if (platform::Slider* slider = hpSlider.get()) {
    // The slider's parent is switched off, which takes everything under it along. UpdateUI toggles
    // only the slider's own object, and a slider without a parent is left as it is.
    if (platform::Transform* holder = slider->transform().parent()) {
      holder->object().SetActive(false);
    }
  }
}

void BlockBehaviour::OnPlayerTouched() {
  if (_isDead || _touchedOnce || !enabled() || !_touchEnabled) return;
  // Marked before the event for the same reason as in Die: a touch raised from inside OnTouched is
  // ignored. The conditions are not tested again afterwards, so the character is still hit when
  // OnTouched disables the block.
  _touchedOnce = true;
  OnTouched.Invoke();
  // -1: the character applies its own touch damage.
  if (IRunCharacter* character = IRunCharacter::Find(_character)) {
    character->TakeDamage(-1.0f, glm::vec3(0.0f));
  }
}

void BlockBehaviour::ThrowObject(platform::SceneObject* obj) {
  if (!obj) {
    platform::Log::Error("BlockBehaviour '" + object().name() + "': ThrowObject has no object.");
    return;
  }
  obj->transform().SetParent(nullptr, true);
  auto* body = obj->GetComponent<platform::Rigidbody>();
  if (!body) {
    if (auto* fx = obj->GetComponentInChildren<platform::ParticleEffect>()) {
      // The effect must leave obj before obj is switched off below, or it would go inactive with
      // its parent and never be seen.
      fx->transform().SetParent(nullptr, true);
      fx->Play();
    }
    obj->SetActive(false);
    return;
  }
  // A kinematic body does not respond to forces, so this has to come before the torque and force
  // are added.
  body->SetIsKinematic(false);
  // Drawn into named locals, in this order, so a seed gives the same throw everywhere.
  const float spin = platform::Random::Range(-kThrowTorqueMax, kThrowTorqueMax);
  const float x = platform::Random::Range(-kThrowForceSideMax, kThrowForceSideMax);
  const float y = platform::Random::Range(kThrowForceUpMin, kThrowForceUpMax);
  const float z = platform::Random::Range(kThrowForceBackMin, kThrowForceBackMax);
  body->AddTorque({0.0f, spin, 0.0f}, platform::ForceMode::Force);
  body->AddForce({x, y, z}, platform::ForceMode::Force);
}

void BlockBehaviour::SpawnMoney(int amount) {
  CurrenciesHandler* money = CurrenciesHandler::GetInstance();
  if (!money) {
    platform::Log::Error("BlockBehaviour '" + object().name() +
                         "': no CurrenciesHandler in the level; no coins spawned.");
    return;
  }
  // Without a hit position the coins start from the block's own transform.
  const platform::Transform* at = _hitPos ? _hitPos.get() : &transform();
  money->Spawn3DCurrency(static_cast<int64_t>(amount), CurrencyTypes::Coins, at->position(), false);
}

// Works through the component's enabled flag, which stops the frame calls and which TakeDamage and
// OnPlayerTouched test for themselves.
void BlockBehaviour::Disable() { SetEnabled(false); }

// Only OnPlayerTouched reads this flag, so the block still regenerates and can still be punched
// and destroyed.
void BlockBehaviour::DisableTouch() { _touchEnabled = false; }
