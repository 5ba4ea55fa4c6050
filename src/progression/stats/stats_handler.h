// The per-level owner of the stats: the stat table, the shop rows that sell stat levels, and the
// run-only temporary effects that stat gates, hits taken and fist changes add during a run.
// At creation it becomes Instance and initialises every shop row in order (each loads its
// stat's stored level); on its first frame it fills the rows and follows the coin balance. The
// run loop reads stored effect + temporary effect per stat.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "progression/stats/stat.h"
#include "progression/stats/stat_types.h"
#include "progression/stats/stat_unit.h"
#include "progression/stats/stats_db.h"
#include "progression/stored_state/currency_types.h"

namespace Velka::Stats {

class StatsHandler : public platform::Component {
 public:
  using StatUnit = Velka::Stats::StatUnit;

  /// The current handler; tests false once its level is gone.
  static platform::Ref<StatsHandler> Instance;
  /// Instance, or else the first StatsHandler of the loaded scene (inactive ones too), which
  /// is then remembered; nullptr when there is none.
  static StatsHandler* GetInstance();

  /// The table's row for `statType`; nullptr when the table (or the row) is missing.
  Stat* GetStat(StatTypes statType);
  /// The stored effect value of the stat (no temporary effect); 0, with an error logged, for a
  /// stat the table lacks.
  float GetStatValue(StatTypes statType);
  /// Adds `effect` to the stat's temporary effect, or sets it when `change` is true. The
  /// array grows to reach the stat's index; new entries start at 0.
  void SetTempEffect(StatTypes type, float effect, bool change);
  /// The stat's temporary effect; 0 when none was ever set.
  float GetTempEffect(StatTypes type) const;
  /// What the stat stands at in this run: its stored effect value plus its temporary effect.
  float GetCombinedValue(StatTypes type);
  /// Raises OnStatChanged.
  void UpdateStats();
  /// Upgrades the stat of shop row `i` (stored at once), refreshes that row's effect texts and
  /// raises OnStatChanged; a row index out of range, or a row without a stat, is logged and
  /// changes nothing.
  void UpgradeStat(int i);
  /// The currency the stat shop charges.
  CurrencyTypes BuyCurrencyType() const { return buyCurrencyType_; }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  /// Fills every row's effect texts, follows the balance, and refreshes the rows.
  void OnFirstFrame() override;

  std::vector<StatUnit> stats;  // the shop rows; a row's id is its index here
  platform::DataRef<StatsDB> statsDB;
  std::vector<float> tempEffects;  // indexed by the StatTypes value; starts empty
  /// Raised after every upgrade and by UpdateStats.
  std::vector<std::function<void()>> OnStatChanged;
  /// Raised after every shop refresh (start, balance changes, purchases): the player re-derives
  /// its run attributes here, as a refresh that does not come from the level start.
  std::vector<std::function<void()>> OnPurchaseUIUpdated;

 private:
  friend class Velka::Stats::StatUnit;  // a purchase refreshes every row

  void RaiseStatChanged();
  /// UpdatePurchaseUI on every row in order, then OnPurchaseUIUpdated.
  void UpdatePurchaseUI();

  CurrencyTypes buyCurrencyType_ = CurrencyTypes::Coins;
};

}  // namespace Velka::Stats
