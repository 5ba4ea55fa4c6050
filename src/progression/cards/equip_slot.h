// One equip slot of the card collection: the card it holds (a card of the catalogue), its lock
// (from the shown level number) and its look. A plain record inside CardsHandler; the collection
// calls it, and it tells the collection of every change it makes to the equipment.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card.h"

namespace Velka::Cards {

class CardsHandler;

class EquipSlot {
 public:
  static constexpr float kMaxShakeDelaySeconds = 0.1f;  // real time; slots shake out of step

  bool IsLocked() const { return isLocked; }
  bool IsEmpty() const { return isEmpty; }
  /// The held card's id; -1 when empty.
  int CardID() const { return _card ? _card->ID() : -1; }
  /// The held card (a catalogue card, valid while the catalogue lives); nullptr when empty.
  Card* GetCard() const { return _card; }
  /// The shown level number from which the slot is usable.
  int UnlockLevel() const { return unlockStage; }

  /// Locks the slot while the shown level number is below its unlock level.
  void SetLocked();
  /// Empties the slot; raises the remembered collection's OnCardChanged.
  void UnequipCard();
  void TriggerRemind();
  /// Puts `card` in the slot (emptying it first) unless `card` is null or the slot is locked;
  /// raises `cardsHandler`'s OnCardChanged. `fromStart` changes nothing.
  void EquipCard(Card* card, CardsHandler& cardsHandler, bool fromStart, bool ignoreAnim);
  /// The level label: "等级 {level + 1}" of the held card.
  void UpdateUI();
  /// Starts (after a random real-time delay, run on `runner`) or stops the shake; a locked slot
  /// ignores it.
  void Shake(bool enable, platform::Component& runner);

  void Describe(platform::Fields& f);

  platform::Ref<platform::Image> icon;
  platform::Ref<platform::SceneObject> lockCover;
  platform::Ref<platform::Animator> anim;
  std::vector<platform::Ref<platform::SceneObject>> bgs;  // one per rarity
  platform::Ref<platform::TextLabel> lockedText;
  platform::Ref<platform::TextLabel> levelText;
  int unlockStage = 0;
  bool isLocked = false;
  bool isEmpty = true;

 private:
  void SetLevelLabelShown(bool shown);

  Card* _card = nullptr;
  CardsHandler* _cardHandler = nullptr;  // the level's collection, which owns this slot
};

}  // namespace Velka::Cards
