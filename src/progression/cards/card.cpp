// The card record: per-level values, ownership and levelling on the needed-copies table.
#include "progression/cards/card.h"

#include <algorithm>

#include "progression/cards/cards_handler.h"

namespace Velka::Cards {

namespace {

// A card keeps its per-level values in vectors behind shared pointers, its rarity and level
// choosing what applies. Levelling goes from the table to a row by rarity in RowOf(), then to an
// entry by level in NeededCount(), and LevelUp() pays that many copies for one level. Calls
// without a table use the handler's, or the defaults when no handler exists. Load() sets level and
// copies from saved progress, while Describe() covers the card's authored data.
std::shared_ptr<std::vector<float>> Values(std::vector<float> v) {
  return std::make_shared<std::vector<float>>(std::move(v));
}

// The table levelling reads when no call names one.
const Card::NeededTable& CurrentTable() {
  if (const CardsHandler* handler = CardsHandler::GetInstance()) {
    return handler->neededCardCountsPerRarity;
  }
  // Static because a reference to it is returned; it is built once, on the first call made without
  // a handler.
  static const Card::NeededTable defaults = CardsHandler::DefaultNeededCardCounts();
  return defaults;
}

// Describe() rebuilds _statType from this list alone, so a flag missing here would be lost
// whenever a card is read or written.
constexpr CardStatType kEveryFlag[] = {CardStatType::damage,   CardStatType::defence,
                                       CardStatType::duration, CardStatType::coolDown,
                                       CardStatType::effect,   CardStatType::count};

}  // namespace

void Card::SaveUnit::Describe(platform::Fields& f) {
  f.Field("id", id);
  f.Field("count", count);
  f.Field("level", level);
}

// Empty vectors rather than null pointers, because Describe() dereferences all three.
Card::Card() : _damage(Values({})), _defence(Values({})), _effect(Values({})) {}

// Copies share the value vectors with the source instead of duplicating them, and IsEquipped is
// not carried over.
Card::Card(const Card& card)
    : _id(card._id),
      _rarity(card._rarity),
      _statType(card._statType),
      _name(card._name),
      _description(card._description),
      _damage(card._damage),
      _defence(card._defence),
      _effect(card._effect),
      _duration(card._duration),
      _coolDown(card._coolDown),
      _icon(card._icon),
      _level(card._level),
      _cardCount(card._cardCount) {}

Card& Card::operator=(const Card& card) {
  if (this == &card) return *this;
  // IsEquipped is left as it is: a slot's mark belongs to the object the slot holds.
  _id = card._id;
  _rarity = card._rarity;
  _statType = card._statType;
  _name = card._name;
  _description = card._description;
  _damage = card._damage;
  _defence = card._defence;
  _effect = card._effect;
  _duration = card._duration;
  _coolDown = card._coolDown;
  _icon = card._icon;
  _level = card._level;
  _cardCount = card._cardCount;
  return *this;
}

// Keeps the source's identity, level and copies but allocates new value vectors, so the source's
// own values stay untouched.
Card::Card(const Card& card, std::vector<float> damage, std::vector<float> defence,
           std::vector<float> effect, float duration, float coolDown)
    : _id(card._id),
      _rarity(card._rarity),
      _statType(card._statType),
      _name(card._name),
      _description(card._description),
      _damage(Values(std::move(damage))),
      _defence(Values(std::move(defence))),
      _effect(Values(std::move(effect))),
      _duration(duration),
      _coolDown(coolDown),
      _icon(card._icon),
      _level(card._level),
      _cardCount(card._cardCount) {}

// Leaves _id, _level and _cardCount at their defaults, as no argument supplies them.
Card::Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
           std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
           float duration, float coolDown, platform::SpriteRef icon)
    : _rarity(rarity),
      _statType(statType),
      _name(std::move(name)),
      _description(std::move(description)),
      _damage(Values(std::move(damage))),
      _defence(Values(std::move(defence))),
      _effect(Values(std::move(effect))),
      _duration(duration),
      _coolDown(coolDown),
      _icon(std::move(icon)) {}

float Card::AtLevel(const std::vector<float>& values) const {
  if (values.empty()) return 0.0f;
  const int last = static_cast<int>(values.size()) - 1;
  // A level beyond the list uses its last value: with three values, level 5 reads index 2.
  return values[static_cast<size_t>(std::clamp(_level, 0, last))];
}

// A rarity beyond the table uses the last row. The result points into the table, so it must not
// outlive it or a change to its rows.
const Velka::Helpers::SerializedArray<int>* Card::RowOf(const NeededTable& table) const {
  if (table.empty()) return nullptr;
  const int last = static_cast<int>(table.size()) - 1;
  return &table[static_cast<size_t>(std::clamp(static_cast<int>(_rarity), 0, last))];
}

// Returns 0 when there is no row or the row is empty, which callers take as no upgrade available.
// Past the row's end it repeats the last entry, so the number alone does not reveal a maxed card.
int Card::NeededCount(const NeededTable& table) const {
  const auto* row = RowOf(table);
  if (!row || row->Length() == 0) return 0;
  return (*row)[std::clamp(_level, 0, row->Length() - 1)];
}

bool Card::IsMaxedOut(const NeededTable& table) const {
  const auto* row = RowOf(table);
  // A row of three entries allows upgrades from levels 0, 1 and 2, and level 3 is the maximum. A
  // missing row counts as maxed.
  return !row || _level >= row->Length();
}

bool Card::IsReadyToUpgrade(const NeededTable& table) const {
  const int need = NeededCount(table);
  return need != 0 && _cardCount >= need;
}

bool Card::IsReadyToUpgrade() const { return IsReadyToUpgrade(CurrentTable()); }

void Card::LevelUp(const NeededTable& table) {
  // Must come before the count check: NeededCount() clamps to the last entry and would let the
  // level climb past the row.
  if (IsMaxedOut(table)) return;
  const int need = NeededCount(table);
  if (need == 0 || _cardCount < need) return;
  // Spare copies carry over: with 7 held and 4 needed, 3 remain after the upgrade.
  _cardCount -= need;
  _level += 1;
}

void Card::LevelUp() { LevelUp(CurrentTable()); }

// No saved unit resets both values to 0, clearing earlier progress. The unit's id is not compared,
// so the caller must pass the matching one.
void Card::Load(const std::optional<SaveUnit>& unit) {
  _level = unit ? unit->level : 0;
  _cardCount = unit ? unit->count : 0;
}

bool Card::Same(const Card* a, const Card* b) {
  // Two null pointers count as the same card, one null never matches a card.
  if (!a || !b) return !a && !b;
  return *a == *b;
}

void Card::Describe(platform::Fields& f) {
  f.Field("_id", _id);
  f.Field("_rarity", _rarity);
  // The flag set reads and writes as a list of flag names.
  std::vector<CardStatType> kinds;
  for (CardStatType flag : kEveryFlag) {
    if (HasFlags(_statType, flag)) kinds.push_back(flag);
  }
  f.Field("_statType", kinds);
  // Rebuilt after Field() has run, since a reading visitor may have replaced the list; a writing
  // one gets the same listed flags back.
  _statType = static_cast<CardStatType>(0);
  for (CardStatType flag : kinds) _statType = _statType | flag;
  f.Field("_name", _name);
  f.Field("_description", _description);
  // The vector is visited in place, so values read here appear in each card sharing it.
  f.Field("_damage", *_damage);
  f.Field("_defence", *_defence);
  f.Field("_effect", *_effect);
  f.Field("_duration", _duration);
  f.Field("_coolDown", _coolDown);
  f.Field("_icon", _icon);
}

}  // namespace Velka::Cards
