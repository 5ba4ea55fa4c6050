// Catalogue lookups and its load-time checks.
#include "progression/cards/card_db.h"

#include "platform/core/load_error.h"

namespace Velka::Cards {

// The id is a plain index into the vector, so anything that resizes or reorders `cards`
// invalidates the pointers already handed out.
Card* CardDB::GetCard(int id) {
  if (id < 0 || id >= CardCount()) return nullptr;
  return &cards[static_cast<size_t>(id)];
}

const Card* CardDB::GetCard(int id) const { return const_cast<CardDB*>(this)->GetCard(id); }

void CardDB::SetCard(int id, const Card& card) {
  Card* slot = GetCard(id);
  if (!slot) return;
  *slot = card;
  // The assigned card may carry another id, while lookups and stored progress both go by the
  // index.
  slot->SetID(id);
}

// The first problem found throws, and by then the cards before it already have their ids.
void CardDB::Validate(const std::string& file) {
  if (_name.empty()) {
    throw platform::LoadError(file, "/_name", "a catalogue name (it prefixes the stored keys)");
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    const std::string place = "/cards/" + std::to_string(i);
    Card& card = cards[i];
    // An id left out reads as 0 and is taken as unset.
    if (card.ID() != 0 && card.ID() != static_cast<int>(i)) {
      throw platform::LoadError(file, place + "/_id",
                                "the card's index " + std::to_string(i) + " as its id (got " +
                                    std::to_string(card.ID()) + ")");
    }
    card.SetID(static_cast<int>(i));
    // Equal neighbours pass and rarities may be skipped: Common, Rare, Epic is accepted, while
    // Common, Rare, Uncommon throws at index 2.
    if (i > 0 && card.Rarity() < cards[i - 1].Rarity()) {
      throw platform::LoadError(file, place + "/_rarity",
                                "a rarity no lower than the card before (cards are listed "
                                "common first, so draws can aim at a rarity)");
    }
  }
}

void CardDB::Describe(platform::Fields& f) {
  f.Field("cards", cards);
  f.Field("_name", _name);
}

}  // namespace Velka::Cards
