// The card collection: start-up, storing, pack purchases and their reveal, draws, pack levels,
// and the equip choice.
#include "progression/cards/cards_handler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "helpers/number_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "progression/cards/card_panel.h"
#include "progression/cards/info_panel.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/serialized_list.h"
#include "progression/stored_state/stored_range.h"

namespace Velka::Cards {

// Keeps the collection's progress as plain counters and cards, and lets routines replay changes on
// screen afterwards. Load fills catalogue, counters and slots from the store. Later changes raise
// OnCardChanged, whose subscribers from the first frame refresh the views and save, while Purchase
// saves directly and leaves the refresh to the end of its reveal. The two routines wait on flags
// that the controls lower: boughtCardPanelActive for the pack reveal and the static IsEquipping
// for the equip choice. Load has to run before anything is changed or saved, since Save writes out
// whatever the catalogue holds at that moment.
platform::Ref<CardsHandler> CardsHandler::_instance;
bool CardsHandler::IsEquipping = false;

Card::NeededTable CardsHandler::DefaultNeededCardCounts() {
  const std::vector<int> row{2, 4, 6, 8, 14, 30, 60, 80, 120, 150, 200, 275, 500, 1000};
  Card::NeededTable table(6);
  // Rows 0 to 4 line up with CardRarity Common to Legendary and start out identical: 14 entries
  // each, so a card of any rarity is maxed out at level 14.
  for (int r = 0; r < 5; ++r) table[static_cast<size_t>(r)].array = row;
  table[5].array = {0};
  return table;
}

std::vector<int> CardsHandler::DefaultBuyUpgradeNeededCardCount() {
  return {50, 100, 200, 500, 900, 1300, 1800, 3000, 5000, 7500, 10000};
}

CardsHandler::CardsHandler()
    : neededCardCountsPerRarity(DefaultNeededCardCounts()),
      buyUpgradeNeeededCardCount(DefaultBuyUpgradeNeededCardCount()),
      // The identity over [-1, 1]: an offset of up to one randomRange either way.
      randomCurve({{-1.0f, -1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}) {}

CardsHandler* CardsHandler::GetInstance() {
  // The reference tests false once its level is gone, so the first call in a new level searches
  // again instead of returning a dead object. Without a running engine there is no scene to search
  // and the result is nullptr.
  if (!_instance && platform::Engine::HasCurrent()) {
    _instance = platform::Engine::Current().scene().FindObjectOfType<CardsHandler>(false);
  }
  return _instance.get();
}

void CardsHandler::OnCreate() {
  // The first collection created stays the current one; a second in the same level does not
  // displace it.
  if (!_instance) _instance = this;
  // An equip choice left waiting by an earlier level must not block the card panel.
  IsEquipping = false;
}

void CardsHandler::OnDestroy() {
  // Clears the reference only when it points here, so the end of one collection cannot unregister
  // another that has already taken the place.
  if (_instance.get() == this) _instance = nullptr;
  IsEquipping = false;  // a choice the level leaves waiting is over
}

void CardsHandler::OnFirstFrame() {
  spawnedCards.clear();
  if (cards) {
    // Tiles and slots keep pointers into the catalogue's own vector, so cards must not be added to
    // or removed from it while they exist.
    for (Card& card : cards->cards) {
      // A tile that could not be made is still stored, as an empty reference: dropping it would
      // shift later tiles and break the rule that a tile's index is its card's id. Code walking
      // the list therefore tests each entry.
      spawnedCards.emplace_back(MakeTile(&card, spawnedCardHolderOnUI.get()));
    }
  }
  Load();
  CheckUnlockedSlots();
  // Subscribed only after Load, so a change raised while the slots are being filled cannot make
  // these two save a half-read collection over the stored one.
  OnCardChanged.push_back([this] { UpdateUI(); });
  OnCardChanged.push_back([this] { Save(); });
  if (CurrenciesHandler* currencies = CurrenciesHandler::GetInstance()) {
    // The currency handler keeps this action and may outlive the collection. The checked reference
    // turns a late call into nothing, where a bare this would dangle.
    platform::Ref<CardsHandler> self(this);
    currencies->AddCurrencyOnChangedAction(buyCurrencyType, [self] {
      if (self) self->UpdatePurchaseUI();
    });
  }
  UpdatePurchaseUI();
  UpdateUI();
}

// ---- Pack level ----

int CardsHandler::TopCardLevel(const Card& card) const {
  // The rarity picks the row and is held within the table, so a short table serves rarer cards
  // from its last row: with 3 rows, Legendary (4) uses row 2. The row's length is the top level,
  // because each entry is the need of one level. An empty table gives 0.
  if (neededCardCountsPerRarity.empty()) return 0;
  const size_t last = neededCardCountsPerRarity.size() - 1;
  const size_t row =
      std::min(static_cast<size_t>(std::max(0, static_cast<int>(card.Rarity()))), last);
  return neededCardCountsPerRarity[row].Length();
}

int CardsHandler::GetNeededCardCount() const {
  // Past the end of the table the last entry repeats, so with the default 11 entries level 11
  // still needs 10000. Only an empty table gives 0, which CardPosition tests for before dividing.
  if (buyUpgradeNeeededCardCount.empty()) return 0;
  const size_t last = buyUpgradeNeeededCardCount.size() - 1;
  return buyUpgradeNeeededCardCount[std::min(static_cast<size_t>(std::max(boughtCardLevel, 0)),
                                             last)];
}

bool CardsHandler::IsPackLevelMaxedOut() const {
  // Each entry is the need for leaving one level, so 11 entries serve levels 0 to 10 and level 11
  // is the maximum. An empty table counts as maxed out from level 0.
  return boughtCardLevel >= static_cast<int>(buyUpgradeNeeededCardCount.size());
}

float CardsHandler::CardPosition(int countForward) const {
  const int need = GetNeededCardCount();
  // An authored need of 0 counts as already full.
  if (need == 0) return 1.0f;
  // The result can pass 1, as when a pack overshoots the need: 45 counted, 10 more and a need of
  // 50 give 1.1. Both sides are converted before dividing, since integer division would drop the
  // fraction.
  return static_cast<float>(countForward + boughtCardCounter) / static_cast<float>(need);
}

void CardsHandler::RecomputePosition() {
  const auto levels = static_cast<float>(buyUpgradeNeeededCardCount.size());
  // The share of pack levels reached, scaled by maxBoughtCardPosition: level 3 of 11 with a
  // maximum of 1 gives about 0.27. With no levels authored the position is the maximum.
  const float t = levels > 0.0f ? static_cast<float>(boughtCardLevel) / levels : 1.0f;
  boughtCardPosition = maxBoughtCardPosition * std::clamp(t, 0.0f, 1.0f);
}

void CardsHandler::UpdateLevel() {
  // The need is read before the level rises, because it depends on the level. From level 0 with 55
  // counted, 50 are paid, 5 carry over and the level becomes 1.
  boughtCardCounter -= GetNeededCardCount();
  boughtCardLevel += 1;
  RecomputePosition();
}

int CardsHandler::GetRandomCardIndex() const {
  const int count = cards ? cards->CardCount() : 0;
  if (count == 0) return -1;
  const float r = platform::Random::Range(-1.0f, 1.0f);
  // The curve shapes an even random number into an offset around the pack level's position. With
  // position 0.5, randomRange 0.2, 40 cards and a curve value of 0.5, x is (0.5 + 0.1) * 40 = 24,
  // so card 24 is drawn. With randomRange 0 every draw gives the card at the position itself.
  const float x =
      (boughtCardPosition + randomCurve.Evaluate(r) * randomRange) * static_cast<float>(count);
  // Offsets past either end pile up on the first or last card. The clamp comes before the
  // conversion, so the index is valid for any catalogue that is not empty.
  return static_cast<int>(std::clamp(x, 0.0f, static_cast<float>(count - 1)));
}

// ---- Catalogue and slots ----

Card* CardsHandler::GetCard(int i) const { return cards ? cards->GetCard(i) : nullptr; }

std::vector<Card*> CardsHandler::GetEquippedCards() const {
  std::vector<Card*> out;
  out.reserve(equipSlots.size());
  for (const EquipSlot& slot : equipSlots) out.push_back(slot.GetCard());
  return out;
}

bool CardsHandler::IsEquippedSlotFull(int i) const {
  // The sign is tested first, as a negative index turned into size_t would become a huge number.
  if (i < 0 || static_cast<size_t>(i) >= equipSlots.size()) return false;
  return equipSlots[static_cast<size_t>(i)].GetCard() != nullptr;
}

bool CardsHandler::IsThereSpace() const {
  return std::any_of(equipSlots.begin(), equipSlots.end(),
                     [](const EquipSlot& s) { return !s.IsLocked(); });
}

bool CardsHandler::IsRemindable() const {
  const bool freeSlot = std::any_of(equipSlots.begin(), equipSlots.end(), [](const EquipSlot& s) {
    return s.IsEmpty() && !s.IsLocked();
  });
  if (!freeSlot || !cards) return false;
  return std::any_of(cards->cards.begin(), cards->cards.end(), [](const Card& c) {
    // Either test alone would miss owned cards: a levelled card may have no spare copies left, and
    // a card with copies may still be at level 0.
    return (c.Level() > 0 || c.CardCount() > 0) && !c.IsEquipped;
  });
}

void CardsHandler::TriggerSlotRemind() {
  for (EquipSlot& slot : equipSlots) {
    if (slot.IsEmpty()) {
      slot.TriggerRemind();
      return;
    }
  }
}

void CardsHandler::CheckUnlockedSlots() {
  for (EquipSlot& slot : equipSlots) slot.SetLocked();
}

// ---- Screens ----

void CardsHandler::UpdatePurchaseUI() {
  using Velka::Helpers::NumberExtensions;
  if (priceText1) priceText1->SetText(NumberExtensions::ToUnitString(buyPrice1));
  if (priceText2) priceText2->SetText(NumberExtensions::ToUnitString(buyPrice2));
  const CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
  const auto canBuy = [&](int64_t price) {
    // Without a currency handler nothing can be bought, so both buttons are disabled and both
    // covers shown.
    return currencies && currencies->CanBuy(price, buyCurrencyType);
  };
  const bool can1 = canBuy(buyPrice1);
  const bool can2 = canBuy(buyPrice2);
  if (purchaseButton1) purchaseButton1->SetInteractable(can1);
  if (purchaseButton2) purchaseButton2->SetInteractable(can2);
  SetShown(purchaseCover1, !can1);
  SetShown(purchaseCover2, !can2);
}

void CardsHandler::UpdateUI() {
  for (const auto& tile : spawnedCards) {
    if (tile) tile->UpdateUI();
  }
  for (EquipSlot& slot : equipSlots) slot.UpdateUI();
  // At the top level there is no next need to count toward, so the counter is blanked and the
  // slider stays full.
  if (IsPackLevelMaxedOut()) {
    if (levelText) levelText->SetText("Level MAX");
    if (boughtCardCounterText) boughtCardCounterText->SetText("");
    if (boughtCardCounterSlider) boughtCardCounterSlider->SetValue(1.0f);
    return;
  }
  // Levels are stored from 0 and shown from 1, so a fresh collection reads as level 1.
  if (levelText) levelText->SetText(fmt::format("等级 {0}", boughtCardLevel + 1));
  if (boughtCardCounterText) {
    boughtCardCounterText->SetText(fmt::format("{0}/{1}", boughtCardCounter, GetNeededCardCount()));
  }
  if (boughtCardCounterSlider) boughtCardCounterSlider->SetValue(CardPosition(0));
}

// ---- Purchase and reveal ----

void CardsHandler::Purchase(int id) {
  // A purchase may come before the first frame has loaded the store. Adding cards to unread
  // progress and saving it would overwrite what the player had.
  if (!loaded_) Load();
  const int64_t price = id == 0 ? buyPrice1 : buyPrice2;
  CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
  // Affordability is tested again here, so the purchase does not depend on how recently the button
  // states were refreshed.
  if (!currencies || !currencies->CanBuy(price, buyCurrencyType)) return;
  if (!cards || cards->CardCount() == 0) {
    platform::Log::Error("CardsHandler: no card catalogue to draw from; nothing was bought.");
    return;
  }
  const int count = std::max(id == 0 ? buyAmount1 : buyAmount2, 0);

  // What the reveal shows, read before the purchase changes anything.
  RevealStart start;
  start.oldSlider = boughtCardCounterSlider ? boughtCardCounterSlider->value() : CardPosition(0);
  // Worked out while the counter is still the old one; after the counter has grown, the pack would
  // be counted twice.
  start.newSlider = CardPosition(count);
  start.startCounter = boughtCardCounter;
  start.neededCount = GetNeededCardCount();
  start.maxedOut = IsPackLevelMaxedOut();

  // Draws aim at the pack level the pack was bought at.
  drawnCards_.clear();
  // The catalogue is known to hold cards by now, so each draw gives a valid index and a real card,
  // and the loop that adds them needs no null test. The same card may come up more than once and
  // then gains one copy per draw.
  for (int i = 0; i < count; ++i) drawnCards_.push_back(GetCard(GetRandomCardIndex()));
  revealedCount_ = 0;

  // Cards, counter and level are stored before the coins are taken: a crash between the two
  // writes leaves the player the cards rather than the loss.
  for (Card* card : drawnCards_) card->AddCard(1);
  boughtCardCounter += count;
  // Tested once, so a purchase raises the pack level by at most one and any surplus stays in the
  // counter. The rise comes after the draws, which used the old boughtCardPosition.
  if (boughtCardCounter >= GetNeededCardCount()) {
    UpdateLevel();
    start.levelRose = true;
  }
  // Saves directly instead of raising OnCardChanged, which would refresh tiles and labels at once
  // and show the result before the reveal, whose panel starts from the old label texts.
  Save();
  currencies->UpdateCurrency(-price, buyCurrencyType, false, false);
  UpdatePurchaseUI();

  // An older reveal indexes the same drawnCards_ with a count it took at its own start. If it went
  // on after a ten-card pack was replaced by a single card, it would read past the end.
  StopRoutine(buyRoutine_);
  buyRoutine_ = StartRoutine(BuyCardsEnum(start));
}

// The snapshot is taken by value because the routine outlives the Purchase call that made it; a
// reference would dangle after the first wait.
platform::Routine CardsHandler::BuyCardsEnum(RevealStart start) {
  boughtCardPanelActive = true;
  if (boughtCardPanelSlider && boughtCardCounterSlider) {
    boughtCardPanelSlider->SetValue(boughtCardCounterSlider->value());
  }
  if (boughtCardPanelText && boughtCardCounterText) {
    boughtCardPanelText->SetText(boughtCardCounterText->text());
  }
  if (boughtCardLevelText && levelText) boughtCardLevelText->SetText(levelText->text());
  SetShown(boughtCardPanel, true);
  if (boughtCardHolder) {
    platform::Scene& scene = platform::Engine::Current().scene();
    // Runs from the last child to the first, so the indices still to visit stay valid even if a
    // destroyed child leaves its parent at once.
    for (int i = boughtCardHolder->childCount() - 1; i >= 0; --i) {
      scene.Destroy(boughtCardHolder->GetChild(i)->object());
    }
  }
  if (cardBuyAnim) cardBuyAnim->SetTrigger("show");
  const float oldValue = boughtCardPanelSlider ? boughtCardPanelSlider->value() : start.oldSlider;
  const int count = static_cast<int>(drawnCards_.size());
  // The button stays hidden until the last card has appeared.
  SetShown(boughtCardButton, false);
  co_await platform::RealSeconds(kPanelOpenSeconds);

  for (int i = 0; i < count; ++i) {
    revealedCount_ = i + 1;
    if (CardBehaviour* tile =
            MakeTile(drawnCards_[static_cast<size_t>(i)], boughtCardHolder.get())) {
      tile->SetAsBought();
    }
    if (!start.maxedOut) {
      // The step runs from 0 to (count - 1) / count. For card i = 4 of 10, with the slider going
      // from 0.9 to 1.1 and the counter starting at 45 of 50, t is 0.4, the slider shows 0.98 and
      // the text reads "50 / 50". The division is reached only with at least one card, so count is
      // not 0.
      const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
      const float value = oldValue + t * (start.newSlider - oldValue);
      if (boughtCardPanelSlider) boughtCardPanelSlider->SetValue(value);
      if (boughtCardPanelText) {
        const auto shown = static_cast<int>(std::trunc(static_cast<float>(start.startCounter) +
                                                       static_cast<float>(count) * t)) +
                           1;
        boughtCardPanelText->SetText(fmt::format("{0} / {1}", shown, start.neededCount));
      }
      // Once the bar is full, later steps also meet this test, so isPlaying keeps the effect from
      // restarting at each card.
      const float reached = boughtCardPanelSlider ? boughtCardPanelSlider->value() : value;
      if (reached >= 1.0f && boughtCardPanelLevelUpFx && !boughtCardPanelLevelUpFx->isPlaying()) {
        boughtCardPanelLevelUpFx->Play();
      }
    }
    Raise(OnCardRevealed);
    co_await platform::RealSeconds(kRevealStepSeconds);
  }

  SetShown(boughtCardButton, true);
  // The flag is read only here, so closing the panel while cards are still appearing does not cut
  // the reveal short: the rest are shown and this wait then ends at once.
  co_await platform::While([this] { return boughtCardPanelActive; });
  co_await platform::RealSeconds(kPanelCloseSeconds);

  // Everything was stored at purchase; the views catch up now.
  RaiseCardChanged();
  UpdateUI();
  if (start.levelRose) {
    if (InfoPanel* info = InfoPanel::GetInstance()) {
      // The pack level has already risen and is counted from 0, so boughtCardLevel is the old
      // level as players see it: after a rise from 0 to 1 the panel is given 1 and 2.
      info->ShowPanel(kLevelInfoEntry, boughtCardLevel, boughtCardLevel + 1);
    }
    Raise(OnPackLevelRaised);
  }
  if (cardBuyAnim) cardBuyAnim->SetTrigger("hide");
  // The panel object stays active while the hide animation plays, and only then is it switched
  // off.
  co_await platform::RealSeconds(kPanelHideSeconds);
  SetShown(boughtCardPanel, false);
}

// Only lowers the flag; the reveal routine notices it and does the closing.
void CardsHandler::CloseBoughtCardPanel() { boughtCardPanelActive = false; }

void CardsHandler::AddCard(const std::vector<Card*>& drawn) {
  // Empty entries are skipped, and neither the pack counter nor the pack level changes. The cards
  // are stored by the OnCardChanged subscriber, so before the first frame has registered it
  // nothing is written.
  for (Card* card : drawn) {
    if (card) card->AddCard(1);
  }
  RaiseCardChanged();
  UpdateUI();
}

void CardsHandler::OnCardPurchased(int index) {
  if (cardsScrollBar) cardsScrollBar->SetVerticalNormalizedPosition(1.0f);
  if (index < 0 || static_cast<size_t>(index) >= spawnedCards.size()) return;
  if (CardBehaviour* tile = spawnedCards[static_cast<size_t>(index)].get()) {
    // Only the tile's place among its siblings changes. spawnedCards keeps its order, so an index
    // there still equals the card id.
    tile->transform().SetSiblingIndex(0);
  }
}

// ---- Equipping ----

void CardsHandler::EquipItem(Card* card) {
  equippedCard = card;
  if (spawnedCardHolderOnUI) spawnedCardHolderOnUI->object().SetActive(false);
  // Stopping an earlier choice skips its closing steps, but the new routine sets up the same
  // holder and slots and puts them back at its own end.
  StopRoutine(equipRoutine_);
  equipRoutine_ = StartRoutine(EquipEnum());
}

platform::Routine CardsHandler::EquipEnum() {
  IsEquipping = true;
  if (equippingCardImage && equippedCard) equippingCardImage->SetSprite(equippedCard->Icon());
  SetShown(equippingCardHolder, true);
  for (EquipSlot& slot : equipSlots) slot.Shake(true, *this);
  // Both EquippedItemSlot and InterruptEquipping end this wait by lowering the flag. Because the
  // flag is static, OnCreate and OnDestroy also reset it, so a choice cannot leak into the next
  // level.
  co_await platform::While([] { return IsEquipping; });
  for (EquipSlot& slot : equipSlots) slot.Shake(false, *this);
  // The slot is changed here and not in the tap handler, so the shaking stops first and the change
  // is raised, and with it stored, once the slot holds its card.
  if (equippedSlotIndex >= 0 && static_cast<size_t>(equippedSlotIndex) < equipSlots.size()) {
    equipSlots[static_cast<size_t>(equippedSlotIndex)].EquipCard(equippedCard, *this, false, false);
  }
  RaiseCardChanged();
  if (spawnedCardHolderOnUI) spawnedCardHolderOnUI->object().SetActive(true);
  SetShown(equippingCardHolder, false);
}

void CardsHandler::EquippedItemSlot(int i) {
  if (i < 0 || static_cast<size_t>(i) >= equipSlots.size()) return;
  EquipSlot& slot = equipSlots[static_cast<size_t>(i)];
  // Tapping a locked slot during a choice is ignored and the choice goes on waiting.
  if (slot.IsLocked()) return;
  if (!IsEquipping) {
    SlotButton(i);
    return;
  }
  // The routine reads this index when it resumes, so it has to be set by the time the flag drops.
  equippedSlotIndex = i;
  IsEquipping = false;
}

void CardsHandler::SlotButton(int index) {
  if (index < 0 || static_cast<size_t>(index) >= equipSlots.size()) return;
  Card* card = equipSlots[static_cast<size_t>(index)].GetCard();
  if (!card) return;
  // Recorded before the panel opens and the action is raised, because subscribers read the card
  // through PanelCard.
  panelCard_ = card;
  if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(card, this);
  Raise(OnCardPanelRequested);
}

void CardsHandler::InterruptEquipping() {
  equippedCard = nullptr;
  IsEquipping = false;
}

void CardsHandler::UnquipItem(Card* card) {
  if (!card) return;
  for (EquipSlot& slot : equipSlots) {
    // Stops at the first match and raises one change; a card that is in no slot raises nothing and
    // stores nothing.
    if (Card::Same(slot.GetCard(), card)) {
      slot.UnequipCard();
      RaiseCardChanged();
      return;
    }
  }
}

// ---- Storing ----

void CardsHandler::Load() {
  // Set even when there is no catalogue, so Purchase does not load again on each call.
  loaded_ = true;
  if (!cards) {
    platform::Log::Error("CardsHandler: no card catalogue; the collection stays empty.");
    return;
  }
  CardDB& db = *cards;
  const std::string& n = db.Name();

  // A damaged or edited file: levels above the top are taken as the top (the player keeps
  // the card), and copies are held to a count no addition can overflow.
  const std::string levelsKey = n + std::string(SaveLoadManager::cardLevels);
  Velka::Helpers::SerializedList<Card::SaveUnit> levels;
  levels.Load(levelsKey);
  // Progress is matched to cards by position alone, so reordering the catalogue or inserting a
  // card in the middle hands stored levels to different cards. Cards added at the end find no
  // entry and load as new; stored entries beyond the catalogue are ignored.
  for (int i = 0; i < db.CardCount(); ++i) {
    Card& card = db.cards[static_cast<size_t>(i)];
    // The catalogue outlives levels: marks from an earlier level's slots are stale.
    card.IsEquipped = false;
    if (i < levels.Count()) {
      Card::SaveUnit unit = levels[i];
      const std::string where = fmt::format("{}[{}]", levelsKey, i);
      // Uses the card's own rarity row: with the default table a stored level of 20 becomes 14.
      unit.level = StoredRange::Clamp(where + ".level", unit.level, 0, TopCardLevel(card));
      unit.count = StoredRange::Clamp(where + ".count", unit.count, 0, kMostCardCopies);
      card.Load(unit);
    } else {
      card.Load(std::nullopt);
    }
  }

  const std::string counterKey = n + std::string(SaveLoadManager::boughtCards);
  const auto counter = SaveLoadManager::GetCardCounter(counterKey);
  boughtCardCounter = StoredRange::Clamp(counterKey + "count", counter.count, 0, kMostCardCopies);
  boughtCardLevel = StoredRange::Clamp(counterKey + "level", counter.level, 0,
                                       static_cast<int>(buyUpgradeNeeededCardCount.size()));
  // The position is not stored but derived from the level, so it has to be worked out again once
  // the level is known.
  RecomputePosition();

  const std::string equippedKey = n + std::string(SaveLoadManager::equippedCards);
  Velka::Helpers::SerializedList<int> equipped;
  equipped.Load(equippedKey);
  // Slots are filled after the card loop, which clears every IsEquipped mark; in the other order
  // the marks of the restored slots would be wiped.
  for (size_t i = 0; i < equipSlots.size(); ++i) {
    EquipSlot& slot = equipSlots[i];
    // A slot without a stored entry, such as one added later, reads as -1, which means empty. An
    // id outside the catalogue is reported and its slot emptied too.
    const int id = static_cast<int>(i) < equipped.Count() ? equipped[static_cast<int>(i)] : -1;
    Card* card = id == -1 ? nullptr : db.GetCard(id);
    if (id != -1 && !card) {
      StoredRange::WarnOutOfRange(fmt::format("{}[{}]", equippedKey, i), std::to_string(id),
                                  fmt::format("-1 or a card id 0 to {}", db.CardCount() - 1));
    }
    if (card) {
      slot.EquipCard(card, *this, false, false);
    } else {
      slot.UnequipCard();
    }
  }
}

void CardsHandler::Save() {
  // The catalogue's name is the prefix of every key, so without a catalogue there is nowhere to
  // write.
  if (!cards) return;
  const std::string& n = cards->Name();
  Velka::Helpers::SerializedList<Card::SaveUnit> levels;
  // Written in catalogue order, and the equipped ids below in slot order, because Load finds both
  // by position. What is written must mirror what Load reads.
  for (const Card& card : cards->cards) levels.Add(card.GetSaveUnit());
  levels.Save(n + std::string(SaveLoadManager::cardLevels));
  SaveLoadManager::SetCardCounter(n + std::string(SaveLoadManager::boughtCards), boughtCardCounter,
                                  boughtCardLevel);
  Velka::Helpers::SerializedList<int> equipped;
  for (const EquipSlot& slot : equipSlots) equipped.Add(slot.CardID());
  equipped.Save(n + std::string(SaveLoadManager::equippedCards));
}

// ---- Small parts ----

CardBehaviour* CardsHandler::MakeTile(Card* card, platform::Transform* parent) {
  if (cardTemplate.empty() || !card) return nullptr;
  platform::Scene& scene = platform::Engine::Current().scene();
  platform::SceneObject& copy = platform::SceneLoader(scene).Instantiate(cardTemplate);
  auto* tile = copy.GetComponent<CardBehaviour>();
  if (!tile) {
    // Removes the unusable copy at once, so it is not left in the scene beside the real tiles.
    scene.DestroyImmediate(copy);
    platform::Log::Error("CardsHandler: the card template '" + cardTemplate.name +
                         "' has no CardBehaviour on its root; no tile was made.");
    return nullptr;
  }
  if (parent) copy.transform().SetParent(parent, false);
  tile->SetCard(card, this);
  return tile;
}

void CardsHandler::RaiseCardChanged() { Raise(OnCardChanged); }

void CardsHandler::Raise(const Actions& actions) {
  // By index and by copy: a subscriber may add another while the list runs.
  for (size_t i = 0; i < actions.size(); ++i) {
    // The copy keeps the running action alive if a new subscriber makes the list move its storage.
    // The size is read on each pass, so an action added during a raise is called in that same
    // raise.
    auto call = actions[i];
    call();
  }
}

void CardsHandler::SetShown(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void CardsHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("neededCardCountsPerRarity", neededCardCountsPerRarity);
  f.Field("buyUpgradeNeeededCardCount", buyUpgradeNeeededCardCount);
  f.Field("cards", cards);
  f.Field("cardTemplate", cardTemplate);
  f.Field("spawnedCardHolderOnUI", spawnedCardHolderOnUI);
  f.Field("boughtCardHolder", boughtCardHolder);
  f.Field("randomRange", randomRange);
  f.Field("randomCurve", randomCurve);
  f.Field("cardBuyAnim", cardBuyAnim);
  f.Field("boughtCardPanel", boughtCardPanel);
  f.Field("boughtCardButton", boughtCardButton);
  f.Field("boughtCardPanelLevelUpFx", boughtCardPanelLevelUpFx);
  f.Field("boughtCardPanelSlider", boughtCardPanelSlider);
  f.Field("boughtCardPanelText", boughtCardPanelText);
  f.Field("boughtCardLevelText", boughtCardLevelText);
  f.Field("levelText", levelText);
  f.Field("boughtCardCounterText", boughtCardCounterText);
  f.Field("boughtCardCounterSlider", boughtCardCounterSlider);
  f.Field("maxBoughtCardPosition", maxBoughtCardPosition);
  f.Field("equipSlots", equipSlots);
  f.Field("equippingCardImage", equippingCardImage);
  f.Field("equippingCardHolder", equippingCardHolder);
  f.Field("cardsScrollBar", cardsScrollBar);
  // A value given here lasts only until Load, which replaces the position, counter and level when
  // there is a catalogue.
  f.Field("boughtCardPosition", boughtCardPosition);
  f.Field("boughtCardCounter", boughtCardCounter);
  f.Field("boughtCardLevel", boughtCardLevel);
  f.Field("boughtCardPanelActive", boughtCardPanelActive);
  f.Field("equippedSlotIndex", equippedSlotIndex);
  f.Field("buyCurrencyType", buyCurrencyType);
  f.Field("buyAmount1", buyAmount1);
  f.Field("buyAmount2", buyAmount2);
  f.Field("buyPrice1", buyPrice1);
  f.Field("buyPrice2", buyPrice2);
  f.Field("priceText1", priceText1);
  f.Field("priceText2", priceText2);
  f.Field("purchaseButton1", purchaseButton1);
  f.Field("purchaseButton2", purchaseButton2);
  f.Field("purchaseCover1", purchaseCover1);
  f.Field("purchaseCover2", purchaseCover2);
  // These methods take nothing or a plain int, whereas EquipItem, UnquipItem and AddCard need card
  // pointers and are called from code.
  f.Method("Purchase", &CardsHandler::Purchase);
  f.Method("CloseBoughtCardPanel", &CardsHandler::CloseBoughtCardPanel);
  f.Method("EquippedItemSlot", &CardsHandler::EquippedItemSlot);
  f.Method("SlotButton", &CardsHandler::SlotButton);
  f.Method("InterruptEquipping", &CardsHandler::InterruptEquipping);
  f.Method("TriggerSlotRemind", &CardsHandler::TriggerSlotRemind);
  f.Method("CheckUnlockedSlots", &CardsHandler::CheckUnlockedSlots);
  f.Method("UpdateUI", &CardsHandler::UpdateUI);
  f.Method("UpdatePurchaseUI", &CardsHandler::UpdatePurchaseUI);
  f.Method("Save", &CardsHandler::Save);
  f.Method("OnCardPurchased", &CardsHandler::OnCardPurchased);
}

}  // namespace Velka::Cards
