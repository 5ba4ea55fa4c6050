// One card of the catalogue: its authored rarity, stat kinds and per-level values, and the
// player's progress on it (level and spare copies), which the collection stores through
// SaveUnit. The game works on the catalogue's own cards, so their progress lives as long as the
// catalogue is loaded. Levelling follows the collection's per-rarity table of needed copies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "progression/cards/card_rarity.h"
#include "progression/cards/card_stat_type.h"
#include "progression/stored_state/serialized_array.h"

namespace Velka::Cards {

class Card {
 public:
  /// The stored form of one card's progress, an element of the "CardLevels" list.
  struct SaveUnit {
    int32_t id = 0;
    int32_t count = 0;
    int32_t level = 0;

    SaveUnit() = default;
    SaveUnit(int32_t id_, int32_t count_, int32_t level_) : id(id_), count(count_), level(level_) {}
    /// (count, level); the id is only where the unit came from.
    std::pair<int32_t, int32_t> Deconstruct() const { return {count, level}; }
    void Describe(platform::Fields& f);
    bool operator==(const SaveUnit&) const = default;
  };

  /// Rows per rarity, entries per card level: the copies that level needs.
  using NeededTable = std::vector<Velka::Helpers::SerializedArray<int>>;

  Card();
  /// Copies every field but IsEquipped (which starts false); the per-level arrays are shared.
  Card(const Card& card);
  Card& operator=(const Card& card);
  /// Identity, texts, art and progress of `card`; the values given here.
  Card(const Card& card, std::vector<float> damage, std::vector<float> defence,
       std::vector<float> effect, float duration, float coolDown);
  /// A new card; id, level and copies start at 0.
  Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
       std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
       float duration, float coolDown, platform::SpriteRef icon);

  int ID() const { return _id; }
  CardRarity Rarity() const { return _rarity; }
  CardStatType StatType() const { return _statType; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  float Duration() const { return _duration; }
  float CoolDown() const { return _coolDown; }
  const platform::SpriteRef& Icon() const { return _icon; }
  int Level() const { return _level; }
  int CardCount() const { return _cardCount; }

  /// The value at the current level (the last one past the array's end); 0 for an empty array.
  float Damage() const { return AtLevel(*_damage); }
  float Defence() const { return AtLevel(*_defence); }
  float Effect() const { return AtLevel(*_effect); }

  /// Not owned: level 0 and no copies.
  bool IsLocked() const { return _level == 0 && _cardCount == 0; }
  /// Copies needed for the next level under `table` (its row for this rarity, the last row for a
  /// rarity beyond it); 0 when the table or the row is empty. Once maxed out, the row's last
  /// entry.
  int NeededCount(const NeededTable& table) const;
  /// At or past the last level `table` allows (a row of n entries allows levels 0 to n).
  bool IsMaxedOut(const NeededTable& table) const;
  bool IsReadyToUpgrade(const NeededTable& table) const;
  /// The same on the current collection's table (the default table when there is none).
  bool IsReadyToUpgrade() const;
  /// Spends the needed copies for one level, if there are enough and the card is not maxed out.
  void LevelUp(const NeededTable& table);
  void LevelUp();

  SaveUnit GetSaveUnit() const { return {_id, _cardCount, _level}; }
  /// Takes level and copies from `unit` (its id is not used); without one, both become 0.
  void Load(const std::optional<SaveUnit>& unit);
  Card Clone() const { return Card(*this); }
  void AddCard(int amount) { _cardCount += amount; }

  /// Cards are the same card when their ids match.
  bool operator==(const Card& other) const { return _id == other._id; }
  /// Equality of possibly absent cards: both absent, or both present with the same id.
  static bool Same(const Card* a, const Card* b);

  /// Set by the catalogue as it loads (a card's id is its index there).
  void SetID(int id) { _id = id; }

  void Describe(platform::Fields& f);

  /// True while an equip slot holds the card; never stored on the card.
  bool IsEquipped = false;

 private:
  float AtLevel(const std::vector<float>& values) const;
  const Velka::Helpers::SerializedArray<int>* RowOf(const NeededTable& table) const;

  int _id = 0;
  CardRarity _rarity = CardRarity::Common;
  CardStatType _statType = static_cast<CardStatType>(0);
  std::string _name;
  std::string _description;
  std::shared_ptr<std::vector<float>> _damage;
  std::shared_ptr<std::vector<float>> _defence;
  std::shared_ptr<std::vector<float>> _effect;
  float _duration = 0.0f;
  float _coolDown = 0.0f;
  platform::SpriteRef _icon;
  int _level = 0;
  int _cardCount = 0;
};

}  // namespace Velka::Cards
