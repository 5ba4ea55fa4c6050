// The stat owner of a level: row initialisation, stat lookups, temporary effects, upgrades.
#include "progression/stats/stats_handler.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/stored_text.h"

namespace Velka::Stats {

platform::Ref<StatsHandler> StatsHandler::Instance;

StatsHandler* StatsHandler::GetInstance() {
  // The scene is searched only while Instance tests false, so the handler that OnCreate put there
  // wins. Without a running engine the search is skipped and the result is nullptr; a failed
  // search is not remembered, so the next call looks again.
  if (!Instance && platform::Engine::HasCurrent()) {
    Instance = platform::Engine::Current().scene().FindObjectOfType<StatsHandler>(true);
  }
  return Instance.get();
}

void StatsHandler::OnCreate() {
  Instance = this;
  for (size_t i = 0; i < stats.size(); ++i) {
    // The id is set before Init runs, and it must equal the row's index because UpgradeStat takes
    // that index.
    stats[i].id = static_cast<int>(i);
    stats[i].Init(*this);
  }
}

void StatsHandler::OnFirstFrame() {
  for (StatUnit& row : stats) {
    if (row.stat) row.SetText(*row.stat);
  }
  if (CurrenciesHandler* money = CurrenciesHandler::GetInstance()) {
    // The subscription is not removed here, so the callback holds a Ref and tests it: once this
    // handler is gone, a balance change does nothing.
    platform::Ref<StatsHandler> self(this);
    money->OnCurrencyChanged.push_back([self] {
      if (self) self->UpdatePurchaseUI();
    });
  } else if (!stats.empty()) {
    platform::Log::Warning("StatsHandler: the level has no CurrenciesHandler; no row can sell.");
  }
  // Runs with or without a CurrenciesHandler, so rows and subscribers get a first refresh either
  // way.
  UpdatePurchaseUI();
}

void StatsHandler::UpdatePurchaseUI() {
  for (StatUnit& row : stats) row.UpdatePurchaseUI();
  // By index: a subscriber may add another while the list runs.
  for (size_t i = 0; i < OnPurchaseUIUpdated.size(); ++i) {
    // The call is copied out because a push_back from inside it may reallocate the vector and
    // destroy the function while it runs.
    auto call = OnPurchaseUIUpdated[i];
    call();
  }
}

Stat* StatsHandler::GetStat(StatTypes statType) {
  return statsDB ? statsDB->GetStat(statType) : nullptr;
}

float StatsHandler::GetStatValue(StatTypes statType) {
  if (const Stat* s = GetStat(statType)) return s->GetEffect();
  platform::Log::Error("StatsHandler: the stat table has no row for " +
                       StoredText::EnumName(statType) + "; its value reads as 0.");
  return 0.0f;
}

void StatsHandler::SetTempEffect(StatTypes type, float effect, bool change) {
  const int index = static_cast<int>(type);
  if (index < 0) return;
  const auto slot = static_cast<size_t>(index);
  // With 2 entries, setting index 4 grows the array to 5 and leaves 0 in slots 2 and 3.
  if (tempEffects.size() <= slot) tempEffects.resize(slot + 1, 0.0f);
  // From 1.5, an effect of 0.5 gives 2.0 when added and 0.5 when `change` is true.
  tempEffects[slot] = change ? effect : tempEffects[slot] + effect;
}

float StatsHandler::GetTempEffect(StatTypes type) const {
  const int index = static_cast<int>(type);
  // Reading does not grow the array; an index beyond its end means no effect has been set there.
  if (index < 0 || static_cast<size_t>(index) >= tempEffects.size()) return 0.0f;
  return tempEffects[static_cast<size_t>(index)];
}

float StatsHandler::GetCombinedValue(StatTypes type) {
  return GetStatValue(type) + GetTempEffect(type);
}

void StatsHandler::UpdateStats() { RaiseStatChanged(); }

void StatsHandler::UpgradeStat(int i) {
  // The range tests must come before the stat test, which indexes the vector.
  if (i < 0 || static_cast<size_t>(i) >= stats.size() || !stats[static_cast<size_t>(i)].stat) {
    platform::Log::Error("StatsHandler: no stat to upgrade in shop row " + std::to_string(i) + ".");
    return;
  }
  StatUnit& row = stats[static_cast<size_t>(i)];
  row.stat->Upgrade();
  // The row shows the new level's effect before subscribers hear of the change.
  row.SetText(*row.stat);
  RaiseStatChanged();
}

void StatsHandler::RaiseStatChanged() {
  // By index: a subscriber may add another while the list runs.
  for (size_t i = 0; i < OnStatChanged.size(); ++i) {
    auto call = OnStatChanged[i];
    call();
  }
}

void StatsHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("stats", stats);
  f.Field("statsDB", statsDB);
  f.Field("tempEffects", tempEffects);
  f.Field("BuyCurrencyType", buyCurrencyType_);
  f.Method("UpdateStats", &StatsHandler::UpdateStats);
  f.Method("UpgradeStat", &StatsHandler::UpgradeStat);
}

}  // namespace Velka::Stats
