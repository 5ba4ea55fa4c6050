// Stat: the effect formula over the levels, the effect pair for the shop, and the stored level.
#include "progression/stats/stat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "progression/stored_state/save_load_manager.h"
#include "support/engine_fixture.h"

namespace {

using Velka::Stats::Stat;

// Levels are seeded through SaveLoadManager and checked through the fixture's `store`; both reach
// the same stored data.
class StatTest : public testing_support::EngineFixture {};

// Takes maxLevel last, while Stat's constructor wants it before base and ceil. The result has not
// read the store: its level is 0 until Init.
Stat MakeStat(float base, float ceil, int maxLevel, StatTypes type = StatTypes::Range) {
  return Stat("Reach", "How far a punch goes", platform::SpriteRef{"stat_range"}, maxLevel, base,
              ceil, type);
}

TEST_F(StatTest, EffectRisesLinearlyAndHoldsAtTheCeiling) {
  struct Case {
    float base, ceil;
    int maxLevel, storedLevel;
    float effect;
  };
  const Case cases[] = {
      {1, 3, 4, 0, 1.0f},        {1, 3, 4, 1, 1.5f},  {1, 3, 4, 2, 2.0f},
      {1, 3, 4, 3, 2.5f},        {1, 3, 4, 4, 3.0f},  {1, 3, 4, 5, 3.0f},
      {1, 3, 4, 1000, 3.0f},     {1, 3, 4, -2, 1.0f},  // a stored level below 0 holds at the base
      {10, 2, 4, 1, 8.0f},        // a ceiling below the base falls with the level
      {0, 1, 3, 1, 1.0f / 3.0f},  // level / maxLevel in floating point, not integer division
      {5, 9, 1, 1, 9.0f},
  };
  for (const auto& c : cases) {
    SaveLoadManager::SetStat("Range", c.storedLevel);
    Stat s = MakeStat(c.base, c.ceil, c.maxLevel);
    s.Init();
    // Stored levels outside 0..maxLevel are taken as the nearest end.
    EXPECT_EQ(s.Level(), std::clamp(c.storedLevel, 0, c.maxLevel));
    EXPECT_FLOAT_EQ(s.GetEffect(), c.effect) << "base " << c.base << " ceil " << c.ceil << " max "
                                             << c.maxLevel << " level " << c.storedLevel;
  }
}

TEST_F(StatTest, EffectValuesAreNowAndAfterTheNextLevel) {
  Stat s = MakeStat(1, 3, 4);
  float from = 0, to = 0;
  // Without Init the level is 0, so the pair is the base and 1 + 2 * 1/4 = 1.5.
  s.GetEffectValues(from, to);
  EXPECT_EQ(from, 1.0f);
  EXPECT_EQ(to, 1.5f);
  SaveLoadManager::SetStat("Range", 4);
  // A second Init on the same object picks up the level stored since. The next level would be 5,
  // which the ceiling holds at 3.
  s.Init();
  s.GetEffectValues(from, to);
  EXPECT_EQ(from, 3.0f);
  EXPECT_EQ(to, 3.0f);
}

TEST_F(StatTest, UpgradeStoresTheLevelAtOnce) {
  SaveLoadManager::SetStat("Range", 1);
  Stat s = MakeStat(1, 3, 4);
  s.Init();
  s.Upgrade();
  EXPECT_EQ(s.Level(), 2);
  EXPECT_EQ(s.GetEffect(), 2.0f);
  EXPECT_EQ(store.GetInt("Stat_Range", -1), 2);

  // A fresh object has only the store to learn from, so level 2 here shows that Upgrade wrote it.
  Stat again = MakeStat(1, 3, 4);
  again.Init();
  EXPECT_EQ(again.Level(), 2);
  EXPECT_EQ(again.GetEffect(), 2.0f);

  // Upgrade has no cap of its own; the shop stops selling at maxLevel.
  for (int i = 0; i < 3; ++i) s.Upgrade();
  // 2 + 3 upgrades pass maxLevel 4, and the level above it is stored too.
  EXPECT_EQ(s.Level(), 5);
  EXPECT_EQ(s.GetEffect(), 3.0f);
  EXPECT_EQ(store.GetInt("Stat_Range", -1), 5);
}

TEST_F(StatTest, EachStatTypeHasItsOwnKey) {
  const std::pair<StatTypes, const char*> keys[] = {{StatTypes::Rate, "Stat_Rate"},
                                                    {StatTypes::Year, "Stat_Year"},
                                                    {StatTypes::Range, "Stat_Range"},
                                                    {StatTypes::Power, "Stat_Power"},
                                                    {StatTypes::Income, "Stat_Income"}};
  for (const auto& [type, key] : keys) {
    Stat s = MakeStat(0, 1, 10, type);
    // Each stat starts at level 0, so one upgrade stores 1. A type writing to another key would
    // leave its own absent and read back as -1.
    s.Upgrade();
    EXPECT_EQ(store.GetInt(key, -1), 1) << key;
  }
}

TEST_F(StatTest, RejectsAMaxLevelBelowOne) {
  // maxLevel divides the level in the effect formula, so 1 is the smallest value accepted.
  EXPECT_THROW(MakeStat(1, 3, 0), std::invalid_argument);
  EXPECT_THROW(MakeStat(1, 3, -1), std::invalid_argument);
  // A default-constructed Stat does not throw, and needs no table values to carry an ID.
  Stat s;
  s.Assign(9);
  EXPECT_EQ(s.ID(), 9);
}

}  // namespace
