// The card catalogue: a data asset (assets/data/cards.json) listing every card, common cards
// first, so a position between 0 and 1 along it is a rarity position. Its name prefixes every
// stored card key, so two catalogues keep separate progress. Loaded once and kept across levels;
// each level's collection reloads the cards' progress from the store.
#pragma once

#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "progression/cards/card.h"

namespace Velka::Cards {

class CardDB : public platform::DataAsset {
 public:
  const std::string& Name() const { return _name; }
  int CardCount() const { return static_cast<int>(cards.size()); }
  /// The card at index `id`; nullptr outside [0, CardCount). Valid while the catalogue lives.
  Card* GetCard(int id);
  const Card* GetCard(int id) const;
  /// Replaces the card at `id` (keeping its id); nothing happens outside [0, CardCount).
  void SetCard(int id, const Card& card);

  /// Gives each card its index as id. Throws platform::LoadError naming `file` and the card when
  /// a card states another id, when rarities are out of order (a rarer card before a commoner
  /// one) or when the name is empty (the stored keys would lose their prefix).
  void Validate(const std::string& file);

  void Describe(platform::Fields& f) override;
  void OnLoaded(const std::string& file) override { Validate(file); }

  std::vector<Card> cards;
  std::string _name;
};

}  // namespace Velka::Cards
