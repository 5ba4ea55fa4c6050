// DoorBehaviour: the stat gate. It shows a stat's name and an amount; the character passing
// through adds the amount to that stat for the rest of the run and closes the other gates of the
// row. Punches change the amount by a fixed step and push the gate down the track. A block may
// guard it until an authored event calls Unblock. Gates never die. Punches call TakeDamage, the
// player's tick calls OnPlayerTouched; authored events call Unblock, UpdateStats and
// DisableNeighbourBlocksTouch.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/text_label.h"
#include "progression/stats/stat_types.h"
#include "targets/block_behaviour.h"
#include "targets/damagable.h"
#include "targets/run_character.h"

class DoorBehaviour : public platform::Component, public IDamagable {
 public:
  // Contract.
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return _hitPos.get(); }
  platform::Collider* Collider() const override { return _collider.get(); }
  bool IsDead() const override { return false; }
  float hp() const override { return _hp; }
  /// A punch: `value` += upgradeStep, and a short push down the track. Ignored when blocked or
  /// disabled; `damage` and `dir` play no part.
  void TakeDamage(float damage, glm::vec3 dir) override;
  /// The character passes: the stat gains `value` for the run, and the row closes.
  void OnPlayerTouched() override;

  /// Opens a blocked gate (and lets it be passed again).
  void Unblock();
  /// Sets `value`; the texts follow at the next UpdateUI.
  void UpdateStats(float newValue);
  /// Switches off touch on every neighbour's guarding block.
  void DisableNeighbourBlocksTouch();
  /// Amount, name and step texts, and the look for the sign and the blocked state.
  void UpdateUI();

  bool touchedToDoor() const { return _touchedToDoor; }
  platform::MeshRenderer* mesh() const { return _mesh.get(); }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  /// The texture tiling follows the character's distance until it has passed.
  void OnFrame() override;

  StatTypes type = StatTypes::Rate;
  float value = 0;
  float valueUIMultiplier = 1;  // display only
  float upgradeStep = 0;
  bool hasBlocked = false;
  std::vector<platform::Ref<DoorBehaviour>> neighbourDoors;
  platform::Ref<platform::TextLabel> amountText;
  platform::Ref<platform::TextLabel> nameText;
  platform::Ref<platform::TextLabel> offsetText;  // optional
  platform::Ref<platform::SceneObject> negative;
  platform::Ref<platform::SceneObject> positive;
  platform::Ref<platform::SceneObject> disabled;
  platform::Ref<platform::ParticleEffect> hitFX;
  float maxDistance = 0;
  float minDistance = 0;
  float moveAmount = 0;
  glm::vec2 maxTexOffset{1.0f, 1.0f};   // tiling at the near end of the band
  glm::vec2 minTexOffset{1.0f, 1.0f};   // tiling at the far end
  platform::Ref<BlockBehaviour> block;  // optional guard
  platform::Ref<platform::Collider> doorCollider;
  platform::RoutineHandle damageEnum;

 private:
  void Disable();
  /// The screen flashes in the colour of the panel the runner went through.
  void FlashPanelColour() const;
  void SetColliders(bool on);

  platform::Ref<platform::Transform> _hitPos;
  platform::Ref<platform::Collider> _collider;
  platform::Ref<platform::MeshRenderer> _mesh;
  IRunCharacter::Cache _character;
  float _hp = 0;
  bool _touchedToDoor = false;
};
