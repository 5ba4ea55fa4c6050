// Card: values per level, ownership, the levelling rule on a needed-copies table, the stored
// form, copies and identity.
#include "progression/cards/card.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Velka::Cards::Card;

// Builds sample cards and needed-copies tables by hand and checks how level, spare copies and
// rarity pick values from them. Tests set a card's progress through Load, as stored data would,
// then read values or call LevelUp. A stored level counts from 0 and indexes both the per-level
// values and a table row, while the card's rarity picks the row. Progress lives in the card; the
// table is passed in by the caller.
Card Make(CardRarity rarity, std::vector<float> damage = {}) {
  return Card("Jab", "quick", rarity, CardStatType::damage | CardStatType::coolDown,
              std::move(damage), {}, {}, 1.5f, 4.0f, platform::SpriteRef("card_art_0"));
}

// One inner list per rarity, holding the copies needed at level 0, 1, 2 and so on.
Card::NeededTable Table(std::vector<std::vector<int>> rows) {
  Card::NeededTable t(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) t[i].array = rows[i];
  return t;
}

// Moves a card to `level` with `count` spare copies, as a stored unit would.
void Set(Card& c, int level, int count) { c.Load(Card::SaveUnit(c.ID(), count, level)); }

TEST(CardTest, PerLevelValuesHoldTheLastEntryAndAnEmptyArrayGivesZero) {
  Card c = Make(CardRarity::Common, {5, 7, 9});
  const struct {
    int level;
    float damage;
  } cases[] = {{0, 5}, {1, 7}, {2, 9}, {6, 9}};
  // Level 6 is past the three entries and reads the last one, 9.
  for (const auto& k : cases) {
    Set(c, k.level, 0);
    EXPECT_EQ(c.Damage(), k.damage) << "level " << k.level;
    EXPECT_EQ(c.Defence(), 0.0f);
    EXPECT_EQ(c.Effect(), 0.0f);
  }
  EXPECT_EQ(c.Duration(), 1.5f) << "not per level";
  EXPECT_EQ(c.CoolDown(), 4.0f);
}

TEST(CardTest, LevelUpSpendsExactlyTheNeededCopiesOneLevelAtATime) {
  const auto table = Table({{2, 4, 6}});
  const struct {
    int level, count;
    int levelAfter, countAfter;
    bool ready;
  } cases[] = {
      {0, 5, 1, 3, true},      // surplus stays, one level only
      {1, 3, 1, 3, false},     // needs 4
      {1, 4, 2, 0, true},      // exactly enough
      {2, 6, 3, 0, true},      // the last level the row allows
      {3, 100, 3, 100, true},  // maxed out: enough copies reads ready, but nothing happens
      {0, 1, 0, 1, false},
  };
  // Readiness is read before LevelUp, which changes the copies it depends on. At level 0 with 5
  // copies the need is 2, leaving level 1 with 3. Level 3 equals the row's length, so there is no
  // entry left to climb past and the 100 copies stay.
  for (const auto& k : cases) {
    Card c = Make(CardRarity::Common);
    Set(c, k.level, k.count);
    EXPECT_EQ(c.IsReadyToUpgrade(table), k.ready) << k.level << "/" << k.count;
    c.LevelUp(table);
    EXPECT_EQ(c.Level(), k.levelAfter) << k.level << "/" << k.count;
    EXPECT_EQ(c.CardCount(), k.countAfter) << k.level << "/" << k.count;
  }
  Card maxed = Make(CardRarity::Common);
  Set(maxed, 3, 0);
  EXPECT_TRUE(maxed.IsMaxedOut(table));
  EXPECT_EQ(maxed.NeededCount(table), 6) << "the last entry stays the need";
}

TEST(CardTest, ARarityBeyondTheRowsUsesTheLastRowAndARowOfZeroNeverLevels) {
  const auto table = Table({{2, 4}, {3, 5}});
  Card legendary = Make(CardRarity::Legendary);
  // Legendary lies beyond the two rows, so the last one, {3, 5}, applies; at level 1 the need is
  // 5, met exactly.
  Set(legendary, 1, 5);
  EXPECT_EQ(legendary.NeededCount(table), 5);
  legendary.LevelUp(table);
  EXPECT_EQ(legendary.Level(), 2);

  // A need of 0 means levelling is not possible, not that it is free: the 50 copies stay unspent.
  const auto zero = Table({{0}});
  Card c = Make(CardRarity::Common);
  Set(c, 0, 50);
  EXPECT_FALSE(c.IsReadyToUpgrade(zero));
  c.LevelUp(zero);
  EXPECT_EQ(c.Level(), 0);
  EXPECT_EQ(c.CardCount(), 50);
  EXPECT_FALSE(c.IsReadyToUpgrade(Card::NeededTable{})) << "no table: nothing to level on";
}

TEST(CardTest, OwnershipLoadAndTheStoredUnit) {
  Card c = Make(CardRarity::Rare);
  c.SetID(7);
  EXPECT_TRUE(c.IsLocked());
  c.AddCard(1);
  EXPECT_FALSE(c.IsLocked()) << "one copy at level 0 is owned";
  Set(c, 3, 2);
  // SaveUnit takes id, count, level, while Set takes level before count, so Set(c, 3, 2) is stored
  // as (7, 2, 3).
  EXPECT_EQ(c.GetSaveUnit(), Card::SaveUnit(7, 2, 3));
  EXPECT_EQ(c.GetSaveUnit().Deconstruct(), std::make_pair(2, 3));

  c.Load(Card::SaveUnit(99, 4, 1));
  EXPECT_EQ(c.ID(), 7) << "a unit's id is not used";
  EXPECT_EQ(c.Level(), 1);
  c.Load(std::nullopt);
  EXPECT_EQ(c.Level(), 0);
  EXPECT_EQ(c.CardCount(), 0);
  EXPECT_TRUE(c.IsLocked());
}

TEST(CardTest, CopiesKeepEverythingButTheEquippedMark) {
  Card c = Make(CardRarity::Epic, {1, 2});
  c.SetID(3);
  Set(c, 1, 4);
  c.IsEquipped = true;
  const Card copy = c.Clone();
  EXPECT_FALSE(copy.IsEquipped);
  EXPECT_EQ(copy.Level(), 1);
  EXPECT_EQ(copy.CardCount(), 4);
  EXPECT_EQ(copy.Damage(), 2.0f);
  // Equality holds although one is marked equipped and the other is not.
  EXPECT_TRUE(copy == c);

  // The new arrays replace the old values but level 1 is kept: damage reads 20 from index 1, and
  // the single defence entry, 3, also serves level 1.
  const Card scaled(c, {10, 20}, {3}, {}, 9.0f, 1.0f);
  EXPECT_EQ(scaled.ID(), 3);
  EXPECT_EQ(scaled.Level(), 1);
  EXPECT_EQ(scaled.Damage(), 20.0f);
  EXPECT_EQ(scaled.Defence(), 3.0f);
  EXPECT_EQ(scaled.Duration(), 9.0f);
  EXPECT_EQ(scaled.Name(), "Jab");
  EXPECT_EQ(c.Damage(), 2.0f) << "the source keeps its own values";

  Card other = Make(CardRarity::Epic);
  other.SetID(4);
  EXPECT_FALSE(other == c);
  EXPECT_TRUE(Card::Same(nullptr, nullptr));
  EXPECT_FALSE(Card::Same(&c, nullptr));
  EXPECT_TRUE(Card::Same(&c, &copy));
}

}  // namespace
