// Lookup and load-time checks of the stat table.
#include "progression/stats/stats_db.h"

#include "platform/core/load_error.h"

namespace Velka::Stats {

// Finds stats by scanning the rows in order and hands out pointers into the vector, which stay
// valid only while no rows are added or removed.
Stat* StatsDB::GetStat(StatTypes statType) {
  for (Stat& s : stats) {
    if (s.StatType() == statType) return &s;
  }
  return nullptr;
}

const Stat* StatsDB::GetStat(StatTypes statType) const {
  // The other overload only reads, and its result becomes const again on return.
  return const_cast<StatsDB*>(this)->GetStat(statType);
}

void StatsDB::Validate(const std::string& file, const std::string& pointer) const {
  for (size_t i = 0; i < stats.size(); ++i) {
    if (stats[i].MaxLevel() < 1) {
      // Stops at the first bad row; for the third row the path is "/stats/2/maxLevel" with the
      // default pointer.
      throw platform::LoadError(
          file, pointer + "/" + std::to_string(i) + "/maxLevel",
          "a maxLevel of at least 1 (got " + std::to_string(stats[i].MaxLevel()) + ")");
    }
  }
}

void StatsDB::Describe(platform::Fields& f) { f.Field("stats", stats); }

}  // namespace Velka::Stats
