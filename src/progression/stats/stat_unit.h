// One row of the stat shop (StatsHandler::StatUnit): which stat it sells, the price of its next
// purchase and how its effect texts are shown. StatsHandler initialises every row when it is
// created: the row finds its stat in the table and loads the stat's level and its own price.
// The row's view (statUI) and the purchase itself belong to the shop and attach to this record.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "progression/stats/stat.h"
#include "progression/stats/stat_types.h"

namespace Velka::Stats {

class StatsHandler;

class StatUnit {
 public:
  /// The settings-store key of this row's price: "StatPrice" + the stat's display name.
  static std::string PriceKey(const Stat& stat);

  /// Looks the stat up in `handler`'s table, loads its level, then loads the stored price
  /// (the authored price is the default). A stat missing from the table is logged and leaves
  /// the row without a stat.
  void Init(StatsHandler& handler);
  /// True while the stat's level is below its maxLevel.
  bool CanBuy() const;
  StatTypes StatType() const { return statType; }
  /// The stat's effect value; 0 for a row without a stat.
  float GetEffect() const;
  /// The stat this row sells (nullptr before Init or when the table lacks it). The table
  /// outlives every level, so the pointer stays valid as long as the row.
  Stat* GetStat() const { return stat; }
  explicit operator Stat*() const { return stat; }

  void Describe(platform::Fields& f);

  int id = 0;  // this row's index in StatsHandler::stats
  StatTypes statType = StatTypes::Rate;
  Stat* stat = nullptr;
  std::string prefix;
  std::string suffix;
  float UITextMultiplier = 1.0f;
  int offset = 0;  // added to shown effect values, and to the price after each purchase
  bool isUsingUnitText = false;
  int price = 0;  // authored starting price, replaced by the stored one at Init
};

}  // namespace Velka::Stats
