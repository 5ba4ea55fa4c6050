// The stat table: a data asset (assets/data/stats.json) holding one Stat row per stat. It is
// loaded once and kept across levels, so its rows keep their loaded levels in memory; each
// level's StatsHandler reloads them from the store.
#pragma once

#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "progression/stats/stat.h"
#include "progression/stats/stat_types.h"

namespace Velka::Stats {

class StatsDB : public platform::DataAsset {
 public:
  /// The first row of that stat type, or nullptr when the table has none.
  Stat* GetStat(StatTypes statType);
  const Stat* GetStat(StatTypes statType) const;

  /// Throws platform::LoadError naming `file` and the row when a row's maxLevel is below 1
  /// (the effect formula divides by it). `pointer` is where `stats` sits in the file.
  void Validate(const std::string& file, const std::string& pointer = "/stats") const;

  void Describe(platform::Fields& f) override;
  /// Validates the table as it loads.
  void OnLoaded(const std::string& file) override { Validate(file); }

  std::vector<Stat> stats;
};

}  // namespace Velka::Stats
