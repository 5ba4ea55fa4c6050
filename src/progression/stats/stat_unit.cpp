// Initialising a stat shop row: its stat and its stored price.
#include "progression/stats/stat_unit.h"

#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/stored_text.h"

namespace Velka::Stats {

std::string StatUnit::PriceKey(const Stat& s) { return "StatPrice" + s.Name(); }

void StatUnit::Init(StatsHandler& handler) {
  stat = handler.GetStat(statType);
  if (!stat) {
    platform::Log::Error("StatsHandler: the stat table has no row for " +
                         StoredText::EnumName(statType) + "; its shop row stays empty.");
    return;
  }
  stat->Init();
  price = platform::SettingsStore::Current().GetInt(PriceKey(*stat), price);
}

bool StatUnit::CanBuy() const { return stat && stat->Level() < stat->MaxLevel(); }

float StatUnit::GetEffect() const { return stat ? stat->GetEffect() : 0.0f; }

void StatUnit::Describe(platform::Fields& f) {
  f.Field("id", id);
  f.Field("statType", statType);
  f.Field("prefix", prefix);
  f.Field("suffix", suffix);
  f.Field("UITextMultiplier", UITextMultiplier);
  f.Field("offset", offset);
  f.Field("isUsingUnitText", isUsingUnitText);
  f.Field("price", price);
}

}  // namespace Velka::Stats
