// One row of the stat shop (StatsHandler::StatUnit): which stat it sells, the price of its next
// purchase, how its effect texts are shown, its view (statUI) and the purchase itself.
// StatsHandler initialises every row when it is created: the row finds its stat in the table,
// loads the stat's level and its own price, and subscribes its purchase to the view.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "progression/stats/stat.h"
#include "progression/stats/stat_types.h"
#include "progression/stats/stat_ui.h"

namespace Velka::Stats {

class StatsHandler;

class StatUnit {
 public:
  /// The settings-store key of this row's price: "StatPrice" + the stat's display name.
  static std::string PriceKey(const Stat& stat);

  StatUnit() = default;
  /// A row selling `sold` through `view` (rows normally come from data files).
  StatUnit(Stat* sold, StatUI* view);

  /// Looks the stat up in `handler`'s table, loads its level, then loads the stored price
  /// (the authored price is the default), subscribes Buy to the view and fills the view. A
  /// stat missing from the table is logged and leaves the row without a stat.
  void Init(StatsHandler& handler);
  /// statUI.UpdateUI(price, CanBuy()).
  void UpdatePurchaseUI();
  /// Sells one level: effects, log line, the price taken, the next price stored, the stat
  /// upgraded and stored, then every row refreshed. At the maximum level, or when the balance
  /// does not cover the price, it only refreshes the row.
  void Buy();
  /// Fills the view's from and to labels with the effect now and after the next level.
  void SetText(const Stat& shown);
  /// One shown effect value: prefix + (UITextMultiplier × effect + offset) + suffix, in short
  /// unit form or with one decimal.
  std::string EffectText(float effect) const;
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
  platform::Ref<StatUI> statUI;
  int price = 0;  // authored starting price, replaced by the stored one at Init

 private:
  platform::Ref<StatsHandler> handler_;   // the owner that initialised this row
  platform::Ref<StatUI> subscribedView_;  // the view Buy is subscribed to, so Init never adds twice
};

}  // namespace Velka::Stats
