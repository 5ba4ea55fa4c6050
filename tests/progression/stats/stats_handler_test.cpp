// StatsHandler: creation loads the sold stats and their prices, the class-wide instance, the
// temporary effects, upgrades and change notifications, and rows or lookups of stats the table
// lacks.
#include "progression/stats/stats_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/data_assets.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "progression/stats/register_stats_types.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Log;
using Velka::Stats::Stat;
using Velka::Stats::StatsDB;
using Velka::Stats::StatsHandler;

// GoogleTest builds a new fixture object for each test, so each test starts with its own table and
// levels loaded by one test do not carry into the next.
class StatsHandlerTest : public testing_support::EngineFixture {
 protected:
  StatsHandlerTest() {
    // The types are registered before any level is loaded, because LoadHandler's JSON names the
    // component only by the string "StatsHandler".
    Velka::Stats::RegisterStatsTypes();
    auto db = std::make_unique<StatsDB>();
    // Only Rate, Power and Income get a table row. Year and Range are left out, and the
    // missing-stat test relies on Year being absent.
    db->stats.emplace_back("Fast", "", platform::SpriteRef{}, 4, 1, 3, StatTypes::Rate);
    db->stats.emplace_back("Punch", "", platform::SpriteRef{}, 10, 10, 110, StatTypes::Power);
    db->stats.emplace_back("Coins", "", platform::SpriteRef{}, 5, 1, 2, StatTypes::Income);
    // The raw pointer has to be taken before the move, which leaves db null. The engine's data
    // assets own the table from then on; this pointer only observes it.
    table = db.get();
    engine->dataAssets().Put("test_stats", std::move(db));
  }

  /// Loads a level holding one StatsHandler with these shop rows (JSON array text).
  StatsHandler& LoadHandler(const std::string& rows, bool active = true) {
    const std::string text =
        std::string(R"({"objects": [{"id": "stats", "name": "Stats", "active": )") +
        (active ? "true" : "false") +
        R"(, "components": [{"type": "StatsHandler", "fields": {"statsDB": "test_stats",
                                "BuyCurrencyType": "Coins", "stats": )" +
        rows + "}}]}]}";
    auto roots = platform::SceneLoader(scene()).LoadSceneText(text, "stats_level.json");
    // The scene owns the handler, so the returned reference dangles once a test destroys its
    // object.
    return *roots.at(0)->GetComponent<StatsHandler>();
  }

  StatsDB* table = nullptr;
};

TEST_F(StatsHandlerTest, CreationLoadsEverySoldStatAndItsPrice) {
  SaveLoadManager::SetStat("Power", 3);
  SaveLoadManager::SetStat("Rate", 7);    // above maxLevel 4
  SaveLoadManager::SetStat("Income", 4);  // no row sells Income
  // The price key ends in the stat's name, Punch, while the level key ends in its type, as in
  // Stat_Power.
  store.SetInt("StatPricePunch", 175);

  StatsHandler& h = LoadHandler(R"([{"statType": "Power", "price": 100, "offset": 25},
                                    {"statType": "Rate", "price": 40}])");
  ASSERT_EQ(h.stats.size(), 2u);
  // Comparing pointers shows that the row uses the table's own Stat and not a copy, so an upgrade
  // through a row is visible through the table too.
  EXPECT_EQ(h.stats[0].GetStat(), table->GetStat(StatTypes::Power));
  EXPECT_EQ(h.stats[0].price, 175) << "the stored price replaces the authored one";
  EXPECT_EQ(h.stats[1].price, 40) << "no stored price: the authored one stays";
  EXPECT_EQ(h.stats[1].id, 1);
  EXPECT_EQ(h.GetStatValue(StatTypes::Power), 40.0f);  // 10 + 100 * 3/10
  EXPECT_EQ(h.GetStat(StatTypes::Power)->Level(), 3);
  EXPECT_EQ(h.GetStatValue(StatTypes::Rate), 3.0f) << "a level above maxLevel holds the ceiling";
  EXPECT_FALSE(h.stats[1].CanBuy());
  EXPECT_TRUE(h.stats[0].CanBuy());
  // The stored 4 is ignored because no row loads it. Had it been read, the effect below would be 1
  // + 1 * 4/5 = 1.8 instead of the base 1.
  EXPECT_EQ(h.GetStat(StatTypes::Income)->Level(), 0) << "a stat no row sells is not loaded";
  EXPECT_EQ(h.GetStatValue(StatTypes::Income), 1.0f);
  EXPECT_EQ(h.BuyCurrencyType(), CurrencyTypes::Coins);
  // Exactly one message is expected, so neither the missing price for Rate nor the unsold Income
  // may log anything.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "\"Stat_Rate\" is out of range"));
}

TEST_F(StatsHandlerTest, ARowSellsUntilTheStatReachesItsMaxLevel) {
  StatsHandler& h = LoadHandler(R"([{"statType": "Rate"}])");  // maxLevel 4
  const struct {
    int level;
    bool canBuy;
  } cases[] = {{0, true}, {3, true}, {4, false}, {5, false}};
  for (const auto& c : cases) {
    SaveLoadManager::SetStat("Rate", c.level);
    // The handler loaded its row before this loop changed the store, so Init has to run again to
    // read each new level. The stored 5 is held at 4, which is already the maximum.
    h.stats[0].Init(h);
    EXPECT_EQ(h.stats[0].CanBuy(), c.canBuy) << "level " << c.level;
  }
}

TEST_F(StatsHandlerTest, InstanceIsTheCreatedHandlerAndGetInstanceFindsAnInactiveOne) {
  StatsHandler& h = LoadHandler("[]");
  EXPECT_EQ(StatsHandler::Instance.get(), &h);
  EXPECT_EQ(StatsHandler::GetInstance(), &h);

  scene().DestroyImmediate(h.object());
  EXPECT_FALSE(StatsHandler::Instance);
  EXPECT_EQ(StatsHandler::GetInstance(), nullptr);

  // A handler on an inactive object has not run its creation, yet GetInstance finds it.
  StatsHandler& hidden = LoadHandler("[]", /*active=*/false);
  // This check must come before the GetInstance call, which sets Instance as a side effect.
  EXPECT_FALSE(StatsHandler::Instance);
  EXPECT_EQ(StatsHandler::GetInstance(), &hidden);
  EXPECT_EQ(StatsHandler::Instance.get(), &hidden) << "the one found is remembered";
}

TEST_F(StatsHandlerTest, TemporaryEffects) {
  StatsHandler& h = LoadHandler("[]");
  EXPECT_EQ(h.GetTempEffect(StatTypes::Income), 0.0f);
  EXPECT_TRUE(h.tempEffects.empty());

  h.SetTempEffect(StatTypes::Range, 2, false);
  // The list is indexed by the stat type's numeric value and grows on demand. Range is 2, so
  // setting it creates three entries, with zeros for the types before it. Income lies past the end
  // and still reads as 0.
  EXPECT_EQ(h.tempEffects, (std::vector<float>{0, 0, 2}));
  EXPECT_EQ(h.GetTempEffect(StatTypes::Income), 0.0f);
  EXPECT_EQ(h.GetTempEffect(StatTypes::Range), 2.0f);

  h.SetTempEffect(StatTypes::Year, 5, false);
  h.SetTempEffect(StatTypes::Year, 5, false);
  EXPECT_EQ(h.GetTempEffect(StatTypes::Year), 10.0f);
  // The last argument chooses between replacing and adding. With false, 5 and 5 add up to 10; with
  // true, 1 replaces that 10; the next call then adds -3.5 to give -2.5.
  h.SetTempEffect(StatTypes::Year, 1, true);
  EXPECT_EQ(h.GetTempEffect(StatTypes::Year), 1.0f);
  h.SetTempEffect(StatTypes::Year, -3.5f, false);  // a hit taken
  EXPECT_EQ(h.GetTempEffect(StatTypes::Year), -2.5f);
  EXPECT_EQ(h.tempEffects.size(), 3u);

  // The fists keep the current fist index on top of what gates added.
  h.SetTempEffect(StatTypes::Power, 4, false);      // a gate
  h.SetTempEffect(StatTypes::Power, -0.0f, false);  // fist 0 taken off
  h.SetTempEffect(StatTypes::Power, 2, false);      // fist 2 put on
  EXPECT_EQ(h.GetTempEffect(StatTypes::Power), 6.0f);
  // Power has the value 3, so its first use extends the list from three entries to four.
  EXPECT_EQ(h.tempEffects.size(), 4u);
}

TEST_F(StatsHandlerTest, UpgradeStoresAtOnceAndRaisesStatChanged) {
  SaveLoadManager::SetStat("Power", 2);
  StatsHandler& h = LoadHandler(R"([{"statType": "Rate"}, {"statType": "Power"}])");
  int raised = 0;
  h.OnStatChanged.push_back([&] { ++raised; });

  // The argument is a row index, not a stat type: row 1 is Power here. Its level goes from 2 to 3,
  // giving 10 + 100 * 3/10 = 40.
  h.UpgradeStat(1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(store.GetInt("Stat_Power", -1), 3);
  EXPECT_EQ(h.GetStatValue(StatTypes::Power), 40.0f);
  EXPECT_EQ(store.GetInt("Stat_Rate", -1), -1) << "only that row's stat changes";

  h.UpdateStats();
  EXPECT_EQ(raised, 2);

  // With two rows the valid indexes are 0 and 1, so these are the nearest values outside either
  // end.
  for (int bad : {-1, 2}) {
    Log::ClearCaptured();
    h.UpgradeStat(bad);
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "shop row " + std::to_string(bad)));
  }
  EXPECT_EQ(raised, 2) << "a refused upgrade raises nothing";
}

TEST_F(StatsHandlerTest, EveryLevelStartReloadsTheSharedTable) {
  StatsHandler& first = LoadHandler(R"([{"statType": "Power"}])");
  first.UpgradeStat(0);
  // The table outlives the handler and keeps this level 1, so the second load has to overwrite it
  // with the stored 6, giving 10 + 100 * 6/10 = 70.
  EXPECT_EQ(table->GetStat(StatTypes::Power)->Level(), 1);
  scene().DestroyImmediate(first.object());

  SaveLoadManager::SetStat("Power", 6);  // the store is what counts at the next level start
  StatsHandler& second = LoadHandler(R"([{"statType": "Power"}])");
  EXPECT_EQ(second.GetStat(StatTypes::Power)->Level(), 6);
  EXPECT_EQ(second.GetStatValue(StatTypes::Power), 70.0f);
  EXPECT_TRUE(second.tempEffects.empty()) << "temporary effects end with their level";
}

TEST_F(StatsHandlerTest, AStatTheTableLacksIsReportedNotFatal) {
  StatsHandler& h = LoadHandler(R"([{"statType": "Year"}])");
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no row for Year"));
  EXPECT_EQ(h.stats[0].GetStat(), nullptr);
  EXPECT_FALSE(h.stats[0].CanBuy());
  EXPECT_EQ(h.stats[0].GetEffect(), 0.0f);
  EXPECT_EQ(h.GetStat(StatTypes::Year), nullptr);

  // Creation has already logged the same text, so without clearing it the check after GetStatValue
  // would pass even if that call logged nothing.
  Log::ClearCaptured();
  EXPECT_EQ(h.GetStatValue(StatTypes::Year), 0.0f);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "no row for Year"));
  h.UpgradeStat(0);
  EXPECT_FALSE(store.HasKey("Stat_Year"));
}

}  // namespace
