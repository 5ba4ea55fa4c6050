// An equip slot: lock, equip and unequip, look and shake.
#include "progression/cards/equip_slot.h"

#include <fmt/format.h>

#include "helpers/behaviour_extensions.h"
#include "platform/core/transform.h"
#include "platform/services/random.h"
#include "progression/cards/cards_handler.h"
#include "progression/stored_state/save_load_manager.h"

namespace Velka::Cards {

void EquipSlot::SetLocked() {
  // The test is strict: with an unlock level of 5, level 4 locks the slot and level 5 opens it. A
  // card already held stays in place.
  isLocked = SaveLoadManager::GetFakeLevel() < UnlockLevel();
  if (lockedText) lockedText->SetText(fmt::format("Unlocks at {0}", UnlockLevel()));
  if (lockCover) lockCover->SetActive(isLocked);
}

void EquipSlot::UnequipCard() {
  if (_card) _card->IsEquipped = false;
  _card = nullptr;
  isEmpty = true;
  if (icon) {
    platform::Color c = icon->color();
    c.a = 0.0f;
    icon->SetColor(c);
  }
  for (auto& bg : bgs) {
    if (bg) bg->SetActive(false);
  }
  // Raised after the card and flags are cleared, so listeners find the slot empty. The pointer is
  // null until the first EquipCard, and then nothing is raised.
  if (_cardHandler) _cardHandler->RaiseCardChanged();
  SetLevelLabelShown(false);
}

void EquipSlot::TriggerRemind() {
  if (anim) anim->SetTrigger("reminder");
}

void EquipSlot::EquipCard(Card* card, CardsHandler& cardsHandler, bool fromStart, bool ignoreAnim) {
  (void)fromStart;
  if (!card || isLocked) return;
  // Must run before the new card is stored: it clears the old card's flag and hides its rarity
  // background. A swap therefore raises OnCardChanged twice, first with the slot empty.
  if (_card) UnequipCard();
  _card = card;
  isEmpty = false;
  card->IsEquipped = true;
  _cardHandler = &cardsHandler;
  cardsHandler.RaiseCardChanged();
  if (icon) {
    platform::Color c = icon->color();
    c.a = 1.0f;
    icon->SetColor(c);
    icon->SetSprite(card->Icon());
  }
  const auto rarity = static_cast<size_t>(card->Rarity());
  // The rarity value is the index, so rarity 2 needs at least three entries; otherwise no
  // background is shown.
  if (rarity < bgs.size() && bgs[rarity]) bgs[rarity]->SetActive(true);
  if (!ignoreAnim && anim) anim->SetTrigger("idle");
  SetLevelLabelShown(true);
  UpdateUI();
}

void EquipSlot::UpdateUI() {
  // Levels count from zero, so level 0 reads as 1.
  if (levelText && _card) levelText->SetText(fmt::format("等级 {0}", _card->Level() + 1));
}

void EquipSlot::Shake(bool enable, platform::Component& runner) {
  if (isLocked || !anim) return;
  if (!enable) {
    anim->SetTrigger("idle");
    return;
  }
  // The animator stays off for this slot's own random delay, so slots started together begin
  // shaking at different moments.
  anim->SetEnabled(false);
  const float delay = platform::Random::Range(0.0f, kMaxShakeDelaySeconds);
  Velka::Helpers::BehaviourExtensions::SetEnabledDelayed(*anim, true, runner, delay);
  anim->SetTrigger("shake");
}

void EquipSlot::SetLevelLabelShown(bool shown) {
  if (!levelText) return;
  // Switches the label's parent, so anything else under that parent shows and hides with it.
  if (platform::Transform* parent = levelText->transform().parent()) {
    parent->object().SetActive(shown);
  }
}

void EquipSlot::Describe(platform::Fields& f) {
  f.Field("icon", icon);
  f.Field("lockCover", lockCover);
  f.Field("anim", anim);
  f.Field("bgs", bgs);
  f.Field("lockedText", lockedText);
  f.Field("levelText", levelText);
  f.Field("unlockStage", unlockStage);
  f.Field("isLocked", isLocked);
  f.Field("isEmpty", isEmpty);
}

}  // namespace Velka::Cards
