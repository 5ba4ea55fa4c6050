// Fuzz target: a data table's text loaded by DataAssets. The first byte picks the table type
// (the stat table, or the test tables with every plain kind and a reference to other tables);
// the rest is written as assets/data/fuzz_input.json and loaded into a fresh DataAssets.

#include "fuzz_entry.h"
#include "fuzz_world.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"
#include "platform/core/reflection_test_types.h"
#include "progression/stats/stats_db.h"

namespace {

void LoadStats(platform::DataAssets& assets) {
  auto& table = assets.Get<Velka::Stats::StatsDB>("fuzz_input");
  // A table that loaded is valid: every row's effect can be worked out at any level.
  for (auto& stat : table.stats) {
    FuzzWorld::Check(stat.MaxLevel() >= 1, "a stat row with maxLevel below 1 loaded");
    stat.Init();
    float from = 0.0f;
    float to = 0.0f;
    stat.GetEffectValues(from, to);
    (void)stat.EffectAt(stat.MaxLevel());
  }
  for (auto type :
       {StatTypes::Rate, StatTypes::Year, StatTypes::Range, StatTypes::Power, StatTypes::Income}) {
    (void)table.GetStat(type);
  }
}

void LoadTable(platform::DataAssets& assets) {
  // Following the chain of "next" tables must end: a cycle is refused when loading.
  const reflection_test::Table* table = &assets.Get<reflection_test::Table>("fuzz_input");
  for (int hops = 0; table != nullptr; ++hops) {
    FuzzWorld::Check(hops < 64, "a chain of data tables did not end");
    table = table->next.get();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzWorld::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzWorld& world = FuzzWorld::Get();
  world.WriteAsset("data/fuzz_input.json", InputText(data + 1, size - 1));
  platform::DataAssets assets(world.assets() / "data");
  try {
    switch (data[0] % 3) {
      case 0:
        LoadStats(assets);
        break;
      case 1:
        LoadTable(assets);
        break;
      default:
        (void)assets.Get<reflection_test::OtherTable>("fuzz_input");
        break;
    }
  } catch (const platform::LoadError&) {
  }
  return 0;
}
