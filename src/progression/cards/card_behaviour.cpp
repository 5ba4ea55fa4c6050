// A card tile: what it shows for its card, and the tap that opens the card panel.
#include "progression/cards/card_behaviour.h"

#include <fmt/format.h>

#include "helpers/behaviour_extensions.h"
#include "progression/cards/card_panel.h"
#include "progression/cards/cards_handler.h"

namespace Velka::Cards {
namespace {

void SetShown(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

void CardBehaviour::OnFirstFrame() {
  platform::Animator* animator = anim.get();
  if (!animator) return;
  // Run on the collection, which outlives a tile's first second even if the tile is re-parented.
  platform::Component* runner = CardsHandler::GetInstance();
  // Without a collection, or with its object inactive, the tile runs the delay itself, since an
  // inactive object runs no routine.
  if (!runner || !runner->object().activeInHierarchy()) runner = this;
  Velka::Helpers::BehaviourExtensions::SetEnabledDelayed(*animator, false, *runner,
                                                         kAnimatorOffSeconds);
}

// The collection is stored before UpdateUI, which reads its table of needed copies. The rarity
// frame is set here and not in UpdateUI, because gaining copies or levels does not change a card's
// rarity. A null card leaves the tile looking as it did.
void CardBehaviour::SetCard(Card* card, CardsHandler* cardsHandler) {
  _card = card;
  _cardsHandler = cardsHandler;
  UpdateUI();
  if (_card) SetRareness(_card->Rarity());
}

void CardBehaviour::UpdateUI() {
  if (!_card) return;
  const Card& card = *_card;
  SetLocked(card.IsLocked());
  SetShown(equippedCover, card.IsEquipped);
  if (platform::Image* i = icon.get()) i->SetSprite(card.Icon());
  // Levels are stored from 0 and shown from 1, so a card at level 0 reads "1".
  if (platform::TextLabel* l = levelText.get()) l->SetText(fmt::format("{0}", card.Level() + 1));

  const CardsHandler* handler = _cardsHandler.get();
  // Once the collection is gone the card falls back to its own lookup of the table, so a tile can
  // still refresh.
  const bool ready =
      handler ? card.IsReadyToUpgrade(handler->neededCardCountsPerRarity) : card.IsReadyToUpgrade();
  SetShown(readyToUpgrade, ready);
  SetShown(normalUpgrade, !ready);

  const int need = handler ? handler->GetNeededCard(card)
                           : card.NeededCount(CardsHandler::DefaultNeededCardCounts());
  // With 3 copies and a need of 4 the label reads "3/4" and the slider gets 0.75. A need of 0 must
  // not reach the division, so it takes the other branch.
  if (need != 0) {
    if (platform::TextLabel* t = upgradeText.get()) {
      t->SetText(fmt::format("{0}/{1}", card.CardCount(), need));
    }
    if (platform::Slider* s = upgradeSlider.get()) {
      s->SetValue(static_cast<float>(card.CardCount()) / static_cast<float>(need));
    }
  } else {
    if (platform::TextLabel* t = upgradeText.get()) t->SetText("");
    if (platform::Slider* s = upgradeSlider.get()) s->SetValue(0.0f);
    // SetLocked above has just shown this holder for an unlocked card, so hiding it has to come
    // after that call.
    SetShown(upgradeHodler, false);
  }
}

void CardBehaviour::SetLocked(bool value) {
  SetShown(lockCover, value);
  SetShown(upgradeHodler, !value);
}

void CardBehaviour::SetRareness(CardRarity rarity) {
  // Clearing every frame first lets a tile be reused for a card of another rarity. A rarity beyond
  // the list leaves no frame shown.
  for (const auto& frame : rarenesses) SetShown(frame, false);
  const auto i = static_cast<size_t>(rarity);
  if (i < rarenesses.size()) SetShown(rarenesses[i], true);
}

// Call this after SetCard, whose UpdateUI would bring the lock, equipped mark and counter back.
// SetLocked(false) also shows the copy counter, which is why upgradeHodler is hidden again further
// down.
void CardBehaviour::SetAsBought() {
  SetLocked(false);
  SetShown(equippedCover, false);
  if (platform::TextLabel* l = levelText.get()) l->object().SetActive(false);
  SetShown(upgradeHodler, false);
  for (const auto& o : hideObjectsWhenItsBought) SetShown(o, false);
}

// This changes the catalogue's own card and refreshes this tile only. It raises no change event,
// so storing the new count is left to the caller.
void CardBehaviour::AddCard(int amount) {
  if (!_card) return;
  _card->AddCard(amount);
  UpdateUI();
}

void CardBehaviour::OnClicked() {
  if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(_card, _cardsHandler.get());
}

Card::SaveUnit CardBehaviour::GetSaveUnit() const {
  return _card ? _card->GetSaveUnit() : Card::SaveUnit();
}

// The tile is not refreshed here; UpdateUI has to follow for the loaded progress to show.
void CardBehaviour::Load(const std::optional<Card::SaveUnit>& unit) {
  if (_card) _card->Load(unit);
}

void CardBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("icon", icon);
  f.Field("levelText", levelText);
  f.Field("rarenesses", rarenesses);
  f.Field("lockCover", lockCover);
  f.Field("equippedCover", equippedCover);
  f.Field("readyToUpgrade", readyToUpgrade);
  f.Field("normalUpgrade", normalUpgrade);
  f.Field("upgradeHodler", upgradeHodler);
  f.Field("hideObjectsWhenItsBought", hideObjectsWhenItsBought);
  f.Field("upgradeSlider", upgradeSlider);
  f.Field("upgradeText", upgradeText);
  f.Field("anim", anim);
  f.Method("OnClicked", &CardBehaviour::OnClicked);
  f.Method("UpdateUI", &CardBehaviour::UpdateUI);
  f.Method("SetAsBought", &CardBehaviour::SetAsBought);
}

}  // namespace Velka::Cards
