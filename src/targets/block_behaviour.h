// BlockBehaviour: a breakable block on the track. Its health regenerates, health thresholds
// fire authored events as it weakens, an optional slider shows the health, and authored events
// run on death and on the character's touch. Punches call TakeDamage; the player's tick calls
// OnPlayerTouched; authored events call ThrowObject and SpawnMoney; a guarded gate calls Disable
// and DisableTouch.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/authored_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "targets/damagable.h"
#include "targets/run_character.h"

class BlockBehaviour : public platform::Component, public IDamagable {
 public:
  /// One health threshold: fires once, the first time health falls below its share of maxHP.
  struct TresholdUnit {
    float treshold = 0;  // fraction of maxHP
    platform::AuthoredEvent onTresholdReached;
    bool isDone = false;
    void Describe(platform::Fields& f);
  };

  // Contract.
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return _hitPos.get(); }
  platform::Collider* Collider() const override { return _collider.get(); }
  bool IsDead() const override { return _isDead; }
  float hp() const override { return _hp; }
  /// Removes `damage` (1 with takeDamageByOne) and fires thresholds; dies below 1 health.
  /// Ignored, after the log line, on a dead or disabled block. `dir` plays no part.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// The first touch runs OnTouched and hits the character back with its own default damage.
  void OnPlayerTouched() override;

  /// Lets `obj` fly off: detached, then thrown by its rigid body, or, with none, swapped for its
  /// first particle effect (detached and played) while `obj` switches off.
  void ThrowObject(platform::SceneObject* obj);
  /// Bursts `amount` real coins from HitPos that fly to the coin counter by themselves.
  void SpawnMoney(int amount);
  /// One-way: hits, touches and regeneration are ignored from now on.
  void Disable();
  /// One-way: touches are ignored from now on.
  void DisableTouch();
  /// Shows the bar below full health and slides it toward hp / maxHP (a new slide only when
  /// that share changed).
  void UpdateUI();

  bool touchEnabled() const { return _touchEnabled; }
  bool touchedOnce() const { return _touchedOnce; }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  /// Regeneration, while alive and enabled.
  void OnFrame() override;

  std::vector<TresholdUnit> tresholds;  // tested in array order
  bool takeDamageByOne = false;
  platform::AuthoredEvent OnDestroyed;
  platform::AuthoredEvent OnTouched;
  float maxHP = 1;
  float hpRegen = 0;  // health per second of scaled time; may be 0 or negative
  platform::Ref<platform::Slider> hpSlider;
  platform::RoutineHandle sliderEnum;

 private:
  void Die();

  platform::Ref<platform::Transform> _hitPos;
  platform::Ref<platform::Collider> _collider;
  IRunCharacter::Cache _character;
  bool _isDead = false;
  float _hp = 0;
  bool _touchedOnce = false;
  bool _touchEnabled = true;
  float _shownShare = -1;  // the share of maxHP the bar last slid to; none yet
};
