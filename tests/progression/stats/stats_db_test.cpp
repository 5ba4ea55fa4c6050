// StatsDB: the authored stat table loads with all five stats, lookups take the first row of a
// type, and a row whose maxLevel is below 1 is refused when the table loads.
#include "progression/stats/stats_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/core/asset_catalogue.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"
#include "progression/stored_state/stored_text.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace {

using Velka::Stats::Stat;
using Velka::Stats::StatsDB;

// Supplies the engine whose data assets hold the game's table; the file-based fixture below builds
// on it.
class StatsDBTest : public testing_support::EngineFixture {};

TEST_F(StatsDBTest, TheGamesTableHoldsEveryStatOnce) {
  // The icons are the atlas's sprites, which the wiring declares by name.
  StatsDB& db = engine->dataAssets().Get<StatsDB>("stats");
  // Five rows, no repeated type, and a successful lookup of all five types together prove that
  // each stat appears exactly once.
  ASSERT_EQ(db.stats.size(), 5u);
  std::set<StatTypes> seen;
  for (const Stat& s : db.stats) {
    // insert().second is false when the type was already in the set.
    EXPECT_TRUE(seen.insert(s.StatType()).second) << s.Name() << " is listed twice";
    EXPECT_GE(s.MaxLevel(), 1) << s.Name();
    EXPECT_FALSE(s.Name().empty());
    EXPECT_FALSE(s.Description().empty()) << s.Name();
    // The icon name follows from the enum name, so a Rate row must use stat_Rate.
    EXPECT_EQ(s.Icon().name, "stat_" + StoredText::EnumName(s.StatType())) << s.Name();
  }
  for (StatTypes t :
       {StatTypes::Rate, StatTypes::Year, StatTypes::Range, StatTypes::Power, StatTypes::Income}) {
    // Stops the test on a missing row, since the next line dereferences the result.
    ASSERT_NE(db.GetStat(t), nullptr);
    EXPECT_EQ(db.GetStat(t)->StatType(), t);
  }
}

TEST_F(StatsDBTest, LookupTakesTheFirstRowOfAType) {
  StatsDB db;
  // The numbers are maxLevel, base and ceil, in that order. The two Power rows differ only in
  // name, which tells the lookups apart.
  db.stats.emplace_back("first", "", platform::SpriteRef{}, 4, 1, 2, StatTypes::Power);
  db.stats.emplace_back("second", "", platform::SpriteRef{}, 4, 1, 2, StatTypes::Power);
  db.stats.emplace_back("rate", "", platform::SpriteRef{}, 4, 1, 2, StatTypes::Rate);
  ASSERT_NE(db.GetStat(StatTypes::Power), nullptr);
  EXPECT_EQ(db.GetStat(StatTypes::Power)->Name(), "first");
  EXPECT_EQ(db.GetStat(StatTypes::Rate)->Name(), "rate");
  // A type with no row gives null, so callers have to check before using the result.
  EXPECT_EQ(db.GetStat(StatTypes::Income), nullptr);
}

// Gives each test its own data directory to write tables into, apart from the game's data.
class StatsDBFileTest : public StatsDBTest {
 protected:
  // An ofstream does not create missing directories, so data/ must exist before the first Write.
  // The members are already initialised when this body runs.
  StatsDBFileTest() { std::filesystem::create_directories(dir_ / "data"); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader opens the file.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "data" / (name + ".json")) << text;
  }
  std::filesystem::path dataDir() const { return dir_ / "data"; }

 private:
  // Must stay declared above dir_, whose initialiser reads it; members are initialised in
  // declaration order.
  testing_support::ScratchDir scratch_{"statsdb"};
  std::filesystem::path dir_ = scratch_.path();
};

TEST_F(StatsDBFileTest, ARowWithMaxLevelBelowOneIsRefused) {
  struct Case {
    const char* name;
    const char* secondRow;
    const char* got;
  };
  // `got` is the value the error must quote. A missing maxLevel is reported as 0, the same as an
  // explicit 0.
  const Case cases[] = {
      {"zero", R"({"statType": "Year", "baseValue": 1, "ceilValue": 2, "maxLevel": 0})", "0"},
      {"negative", R"({"statType": "Year", "baseValue": 1, "ceilValue": 2, "maxLevel": -3})", "-3"},
      {"missing", R"({"statType": "Year", "baseValue": 1, "ceilValue": 2})", "0"},
  };
  for (const auto& c : cases) {
    // The valid Rate row comes first, so the bad one has index 1 and the error must point at
    // /stats/1/maxLevel rather than at the table as a whole.
    Write(c.name,
          std::string(R"({"stats": [{"statType": "Rate", "maxLevel": 5}, )") + c.secondRow + "]}");
    platform::DataAssets assets(dataDir());
    try {
      // Get has to throw; if it returns, the next line records the failure and the loop goes on to
      // the next case.
      assets.Get<StatsDB>(c.name);
      ADD_FAILURE() << c.name << ": the table loaded";
    } catch (const platform::LoadError& e) {
      // The file is named with its data/ prefix, not by its full path in the scratch directory.
      EXPECT_EQ(e.file(), std::string("data/") + c.name + ".json") << e.what();
      EXPECT_EQ(e.pointer(), "/stats/1/maxLevel") << e.what();
      EXPECT_NE(e.expected().find("at least 1"), std::string::npos) << e.what();
      EXPECT_NE(e.expected().find(c.got), std::string::npos) << e.what();
    }
  }
  // The boundary value 1 is accepted, and a row may leave out baseValue and ceilValue.
  Write("good", R"({"stats": [{"statType": "Rate", "maxLevel": 1}]})");
  platform::DataAssets assets(dataDir());
  EXPECT_EQ(assets.Get<StatsDB>("good").stats.size(), 1u);
}

}  // namespace
