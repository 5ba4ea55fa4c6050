// The gate's texts and looks, punches that push it, passing through, its row and its guard.
#include "targets/door_behaviour.h"

#include <algorithm>
#include <string>

#include "helpers/number_extensions.h"
#include "levelflow/screen_flash.h"
#include "platform/core/color.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/services/float_text.h"
#include "platform/services/log.h"
#include "platform/ui/text_label.h"
#include "progression/stats/stats_handler.h"
#include "targets/block_behaviour.h"
#include "tweens/generic_extensions.h"
#include "tweens/transform_extensions.h"

namespace {
// Each accepted punch starts a new push of this length, so a punch landing sooner than 0.15 s
// after the last one cuts the earlier push short.
constexpr float kPushSeconds = 0.15f;
constexpr glm::vec3 kTrackForward{0.0f, 0.0f, 1.0f};

// Used for the log line only: the enum's registered name, or its plain number when the value has
// no name.
std::string StatName(StatTypes type) {
  const auto* entry = platform::EnumNames<StatTypes>::Get().FindByValue(static_cast<int>(type));
  return entry ? std::string(entry->first) : std::to_string(static_cast<int>(type));
}

void Show(const platform::Ref<platform::SceneObject>& look, bool on) {
  if (platform::SceneObject* o = look.get()) o->SetActive(on);
}

platform::MeshRenderer* MeshOf(const platform::Ref<platform::SceneObject>& look) {
  platform::SceneObject* o = look.get();
  return o ? o->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
}
}  // namespace

// The private `_hitPos` and `_collider` are exposed as "HitPos" and "Collider", so here the field
// name differs from the member's.
void DoorBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("type", type);
  f.Field("value", value);
  f.Field("valueUIMultiplier", valueUIMultiplier);
  f.Field("upgradeStep", upgradeStep);
  f.Field("hasBlocked", hasBlocked);
  f.Field("neighbourDoors", neighbourDoors);
  f.Field("amountText", amountText);
  f.Field("nameText", nameText);
  f.Field("offsetText", offsetText);
  f.Field("negative", negative);
  f.Field("positive", positive);
  f.Field("disabled", disabled);
  f.Field("hitFX", hitFX);
  f.Field("maxDistance", maxDistance);
  f.Field("minDistance", minDistance);
  f.Field("moveAmount", moveAmount);
  f.Field("maxTexOffset", maxTexOffset);
  f.Field("minTexOffset", minTexOffset);
  f.Field("block", block);
  f.Field("HitPos", _hitPos);
  f.Field("Collider", _collider);
  f.Field("doorCollider", doorCollider);
  f.Method("Unblock", &DoorBehaviour::Unblock);
  f.Method("UpdateStats", &DoorBehaviour::UpdateStats);
  f.Method("DisableNeighbourBlocksTouch", &DoorBehaviour::DisableNeighbourBlocksTouch);
}

// This call also fills `_mesh`; until then OnFrame has no renderer to tile and returns early.
void DoorBehaviour::OnFirstFrame() { UpdateUI(); }

// Redraws everything from `value`, `upgradeStep` and `hasBlocked`. Nothing polls these, so code
// that changes one of them has to call this for the gate to show it.
void DoorBehaviour::UpdateUI() {
  using Velka::Helpers::NumberExtensions;
  if (platform::TextLabel* t = amountText.get()) {
    // The multiplier touches only the text: a `value` of 5 with a multiplier of 10 is shown as 50
    // with a plus, while OnPlayerTouched still hands 5 to the stat. Zero gets no plus.
    t->SetText((value > 0 ? "+" : "") + NumberExtensions::ToUnitString(value * valueUIMultiplier));
  }
  if (platform::TextLabel* t = nameText.get()) {
    if (Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance()) {
      if (const Velka::Stats::Stat* stat = stats->GetStat(type)) t->SetText(stat->Name());
    }
  }
  // One of the three looks is on at a time: a blocked gate hides both panels, and a `value` of
  // zero counts as positive.
  Show(negative, value < 0 && !hasBlocked);
  Show(positive, value >= 0 && !hasBlocked);
  Show(disabled, hasBlocked);
  // Chosen by sign even while blocked, so the tiling in OnFrame moves to the other panel's mesh
  // when punches carry `value` across zero.
  _mesh = MeshOf(value >= 0 ? positive : negative);
  if (platform::TextLabel* t = offsetText.get()) {
    if (upgradeStep == 0) {
      t->SetText("");
    } else {
      t->SetText((upgradeStep >= 0 ? "+" : "") +
                 NumberExtensions::ToUnitString(upgradeStep * valueUIMultiplier));
    }
    t->SetColor(upgradeStep >= 0 ? platform::Color{1, 1, 1, 1} : platform::Color{1, 0, 0, 1});
  }
}

void DoorBehaviour::TakeDamage(float damage, glm::vec3 dir) {
  (void)damage;
  (void)dir;
  // Neighbours closed by Disable fail the enabled() test, so punching a gate of a row already
  // passed changes nothing.
  if (!enabled() || hasBlocked) return;
  // With a `value` of -3 and a step of 2, two punches give -1 and then 1, and the UpdateUI below
  // swaps the negative panel for the positive one.
  value += upgradeStep;
  if (platform::ParticleEffect* fx = hitFX.get()) fx->Play();
  UpdateUI();
  // Two moves must not write the same position. With a `moveAmount` of 2, a gate pushed from z 10
  // and punched again at z 11 heads for 13, not 14.
  if (damageEnum) AsyncOperands::GenericExtensions::KillAsync(*this, damageEnum);
  // From wherever the gate is now: the rest of an unfinished push is dropped.
  const glm::vec3 target = transform().position() + moveAmount * kTrackForward;
  damageEnum = AsyncOperands::TransformExtensions::AsyncMove(transform(), target, kPushSeconds);
}

void DoorBehaviour::OnPlayerTouched() {
  if (_touchedToDoor || hasBlocked || !enabled()) return;
  // Set before the effects so that a later touch returns at once; it also stops the tiling in
  // OnFrame.
  _touchedToDoor = true;
  if (Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance()) {
    stats->SetTempEffect(type, value, false);
  } else {
    platform::Log::Error("DoorBehaviour '" + object().name() +
                         "': no StatsHandler in the level; the stat is unchanged.");
  }
  platform::Log::Info(StatName(type) + " +" + platform::FloatText::Format(value));
  if (platform::Collider* c = doorCollider.get()) c->SetEnabled(false);
  if (platform::Collider* c = _collider.get()) c->SetEnabled(false);
  if (IRunCharacter* character = IRunCharacter::Find(_character)) {
    // The argument is true for a gate that lowers the stat; zero counts as no loss.
    character->OnStatChanges(value < 0);
  }
  FlashPanelColour();
  // Only the gate passed through is switched off as an object. Its neighbours stay in the scene
  // but stop taking punches and touches.
  object().SetActive(false);
  // Disable does not walk the neighbour's own list, so gates that name each other cannot loop. A
  // gate missing from this list stays open.
  for (const platform::Ref<DoorBehaviour>& door : neighbourDoors) {
    if (DoorBehaviour* d = door.get()) d->Disable();
  }
  if (BlockBehaviour* b = block.get()) b->Disable();
}

void DoorBehaviour::FlashPanelColour() const {
  const platform::SceneObject* panel = value < 0 ? negative.get() : positive.get();
  const auto* r = panel ? panel->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
  if (!r || !r->materialCount()) return;
  // A copy, so forcing the alpha to 1 makes the flash opaque without changing the panel's
  // material.
  platform::Color c = r->materials()[0]->color;
  c.a = 1;
  ScreenFlash::GatePassed(c);
}

// Unblock turns the colliders back on but not the component, so a gate closed here still ignores
// punches and touches after an Unblock.
void DoorBehaviour::Disable() {
  SetEnabled(false);
  SetColliders(false);
  if (BlockBehaviour* b = block.get()) b->Disable();
}

void DoorBehaviour::SetColliders(bool on) {
  if (platform::Collider* c = _collider.get()) c->SetEnabled(on);
  if (platform::Collider* c = doorCollider.get()) c->SetEnabled(on);
}

void DoorBehaviour::Unblock() {
  hasBlocked = false;
  _touchedToDoor = false;
  SetColliders(true);
  UpdateUI();
}

void DoorBehaviour::UpdateStats(float newValue) { value = newValue; }

// Only the guards lose their touch; the neighbour gates themselves stay open.
void DoorBehaviour::DisableNeighbourBlocksTouch() {
  for (const platform::Ref<DoorBehaviour>& door : neighbourDoors) {
    DoorBehaviour* d = door.get();
    if (!d) continue;
    if (BlockBehaviour* b = d->block.get()) b->DisableTouch();
  }
}

void DoorBehaviour::OnFrame() {
  if (_touchedToDoor) return;
  platform::MeshRenderer* renderer = _mesh.get();
  IRunCharacter* character = IRunCharacter::Find(_character);
  if (!renderer || !character) return;
  // Measured along z from the near end of the band. With the gate at 100, the character at 80,
  // `minDistance` 5 and `maxDistance` 25, d is 15 of a band of 20, so f is 0.75 and the tiling
  // lies three quarters of the way to `minTexOffset`.
  const float d = transform().position().z - minDistance - character->transform().position().z;
  // Nearer than `minDistance`, or once the character is past the gate, the tiling keeps its last
  // value.
  if (d < 0) return;
  const float band = maxDistance - minDistance;
  // An empty band is a step: any distance past its near end counts as far.
  const float f = band > 0 ? std::clamp(d / band, 0.0f, 1.0f) : (d > 0 ? 1.0f : 0.0f);
  renderer->material().mainTextureScale = maxTexOffset + (minTexOffset - maxTexOffset) * f;
}
