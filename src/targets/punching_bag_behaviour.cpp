// The bag's health text, swing, death, coins and touch.
#include "targets/punching_bag_behaviour.h"

#include <cmath>
#include <string>

#include "helpers/number_extensions.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/physics/force_mode.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"

namespace {
// Runs a bag from full health to its death and payout. TakeDamage lowers the health, updates the
// text and animator, and calls Die once health is below 1. Die sets _isDead first, which shuts out
// later punches and touches, then pays the coins and throws the pieces. Touches take a separate
// path that hurts the character and leaves the bag's health alone.
constexpr float kZeroLength = 0.00001f;  // shorter directions normalise to zero

// The health as a plain whole number, halves away from zero, never "-0".
std::string WholeNumber(float value) {
  const double rounded = std::round(static_cast<double>(value));
  // Infinity and NaN have no integer value and casting them is undefined, so they leave before the
  // cast. The cast also drops a negative zero: -0.4 rounds to -0.0 and prints "0".
  if (!std::isfinite(rounded)) return Velka::Helpers::NumberExtensions::ToUnitString(value);
  const auto whole = static_cast<long long>(rounded);
  return std::to_string(whole);
}
}  // namespace

void PunchingBagBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("_hitPos", _hitPos);
  f.Field("maxHP", maxHP);
  f.Field("hpText", hpText);
  f.Field("rewardAmount", rewardAmount);
  f.Field("throwObjs", throwObjs);
  f.Field("closeObjs", closeObjs);
  f.Field("isEndObj", isEndObj);
  f.Field("_collider", _collider);
  f.Field("anim", anim);
  f.Field("dieFX", dieFX);
}

void PunchingBagBehaviour::OnFirstFrame() {
  _hp = maxHP;
  if (platform::TextLabel* t = hpText.get()) {
    t->SetText(Velka::Helpers::NumberExtensions::ToUnitString(maxHP));
  }
}

// A diagonal dir of (0.707, 0, -0.707) becomes (1.414, 0, -0.707), length about 1.58, so nx is
// 0.89 and the result about 0.05. A zero direction gives nx 0 and so the middle, 0.5.
float PunchingBagBehaviour::SwingOf(glm::vec3 dir) {
  const glm::vec3 sideways{2.0f * dir.x, dir.y, dir.z};
  const float length = glm::length(sideways);
  const float nx = length > kZeroLength ? sideways.x / length : 0.0f;
  return 1.0f - (nx + 1.0f) / 2.0f;
}

void PunchingBagBehaviour::TakeDamage(float damage, glm::vec3 dir) {
  if (_isDead) return;
  _hp -= damage;
  if (platform::TextLabel* t = hpText.get()) t->SetText(WholeNumber(_hp));
  if (platform::Animator* a = anim.get()) {
    a->SetTrigger("takeDamage");
    a->SetFloat("dir", SwingOf(dir));
  }
  // Health is not clamped, and the limit is 1 rather than 0: 0.6 left would read "1" but still
  // kills, while exactly 1 survives.
  if (_hp < 1.0f) Die();
}

void PunchingBagBehaviour::Die() {
  _isDead = true;
  if (platform::Animator* a = anim.get()) a->SetTrigger("die");
  if (platform::SceneObject* o = closeObjs.get()) o->SetActive(false);
  if (platform::Collider* c = _collider.get()) c->SetEnabled(false);
  PayCoins();
  if (platform::TextLabel* t = hpText.get()) t->object().SetActive(false);
  if (platform::ParticleEffect* fx = dieFX.get()) fx->Play();
  const glm::vec3 centre = transform().position();
  for (const platform::Ref<platform::Rigidbody>& piece : throwObjs) {
    platform::Rigidbody* body = piece.get();
    if (!body) continue;
    // Each piece is switched on before the force is applied to its body.
    body->object().SetActive(true);
    body->AddExplosionForce(kThrowForce, centre, kThrowRadiusMetres, 0.0f,
                            platform::ForceMode::Force);
  }
}

void PunchingBagBehaviour::PayCoins() {
  CurrenciesHandler* money = CurrenciesHandler::GetInstance();
  if (!money) {
    platform::Log::Error("PunchingBagBehaviour '" + object().name() +
                         "': no CurrenciesHandler in the level; no coins paid.");
    return;
  }
  const glm::vec3 at = (_hitPos ? _hitPos.get() : &transform())->position();
  if (isEndObj) {
    money->Spawn3DCurrency(rewardAmount, CurrencyTypes::Coins, at, false);
  } else if (!money->Drop3DCurrency(rewardAmount, CurrencyTypes::Coins, at)) {
    platform::Log::Error("PunchingBagBehaviour '" + object().name() +
                         "': the coins have no pickup template; no coins dropped.");
  }
}

void PunchingBagBehaviour::OnPlayerTouched() {
  if (_isDead || _touchedOnce) return;
  // Spent before the lookup, so a touch that finds no character still counts as the one touch.
  _touchedOnce = true;
  // -1: the character applies its own touch damage.
  if (IRunCharacter* character = IRunCharacter::Find(_character)) {
    character->TakeDamage(-1.0f, glm::vec3(0.0f));
  }
}
