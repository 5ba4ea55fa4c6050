// A stat shop row: initialising it (its stat, stored price and view), its effect texts and the
// purchase.
#include "progression/stats/stat_unit.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "helpers/number_extensions.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/stored_range.h"
#include "progression/stored_state/stored_text.h"

namespace Velka::Stats {

// The price is keyed by display name while the level is keyed by stat type. Renaming a stat in the
// table therefore restarts its price from the authored one but keeps its level, and two stats with
// the same name would share one price.
std::string StatUnit::PriceKey(const Stat& s) { return "StatPrice" + s.Name(); }

// This neither sets handler_ nor subscribes to the view, so Buy only logs an error until Init has
// run. statType is copied because Init looks the stat up again by type.
StatUnit::StatUnit(Stat* sold, StatUI* view) : stat(sold), statUI(view) {
  if (stat) statType = stat->StatType();
  if (StatUI* ui = statUI.get()) ui->Init(stat);
}

void StatUnit::Init(StatsHandler& handler) {
  handler_ = &handler;
  stat = handler.GetStat(statType);
  if (!stat) {
    platform::Log::Error("StatsHandler: the stat table has no row for " +
                         StoredText::EnumName(statType) + "; its shop row stays empty.");
    return;
  }
  stat->Init();
  // Prices only rise from the authored start: a lower one would sell levels cheap, or pay.
  price = StoredRange::IntIn(PriceKey(*stat), price, std::numeric_limits<int32_t>::max(), price);

  StatUI* ui = statUI.get();
  if (!ui) return;
  // Without this check a second Init on the same view would subscribe Buy twice, and one click
  // would try to sell two levels.
  if (subscribedView_.get() != ui) {
    subscribedView_ = ui;
    platform::Ref<StatsHandler> owner(&handler);
    // The callback keeps the row's index instead of its address, which would dangle if the stats
    // vector reallocated. For this to reach the right row, id must equal the row's position in
    // that vector.
    const int row = id;
    ui->onPurchased.push_back([owner, row] {
      if (!owner || row < 0 || static_cast<size_t>(row) >= owner->stats.size()) return;
      owner->stats[static_cast<size_t>(row)].Buy();
    });
  }
  ui->Init(stat);
}

bool StatUnit::CanBuy() const { return stat && stat->Level() < stat->MaxLevel(); }

float StatUnit::GetEffect() const { return stat ? stat->GetEffect() : 0.0f; }

void StatUnit::UpdatePurchaseUI() {
  if (StatUI* ui = statUI.get()) ui->UpdateUI(price, CanBuy());
}

std::string StatUnit::EffectText(float effect) const {
  // With UITextMultiplier 100 and offset 5, an effect of 0.25 is shown as 30.0 between prefix and
  // suffix.
  const float shown = UITextMultiplier * effect + static_cast<float>(offset);
  const std::string number = isUsingUnitText ? Helpers::NumberExtensions::ToUnitString(shown)
                                             : fmt::format("{:.1f}", shown);
  return prefix + number + suffix;
}

void StatUnit::SetText(const Stat& shown) {
  float now = 0.0f;
  float next = 0.0f;
  // At maxLevel both values are equal, because Stat::EffectAt clamps the level ratio to 1.
  shown.GetEffectValues(now, next);
  if (StatUI* ui = statUI.get()) ui->SetFromToTexts(EffectText(now), EffectText(next));
}

void StatUnit::Buy() {
  StatsHandler* owner = handler_.get();
  if (!stat || !owner) {
    platform::Log::Error("StatsHandler: shop row " + std::to_string(id) +
                         " has no stat to sell; nothing was bought.");
    return;
  }
  if (!CanBuy()) {
    // Passing false disables the control whatever the balance, which also ends a held button's
    // repeats.
    if (StatUI* ui = statUI.get()) ui->UpdateUI(price, false);
    return;
  }
  // The control is only interactable while affordable, but a balance spent elsewhere refreshes
  // the rows before it drops: never take more than there is.
  CurrenciesHandler* money = CurrenciesHandler::GetInstance();
  if (!money || !money->CanBuy(price, owner->BuyCurrencyType())) {
    UpdatePurchaseUI();
    return;
  }

  if (StatUI* ui = statUI.get()) ui->OnPurchasedSucceeded();
  platform::SettingsStore& store = platform::SettingsStore::Current();
  const std::string key = PriceKey(*stat);
  platform::Log::Info(std::to_string(price) + " " + stat->Name() + " " +
                      std::to_string(store.GetInt(key, price)));
  // The old price is charged before it is raised below. Being negative, the amount counts as
  // spending, which Currency::Scaled leaves unmultiplied.
  money->UpdateCurrency(-static_cast<int64_t>(price), owner->BuyCurrencyType(), false, false);

  // The price grows by a fixed step: 100 with offset 25 becomes 125, then 150. The sum is made in
  // 64 bits so that it can be clamped to the int range instead of overflowing.
  const int64_t next = static_cast<int64_t>(price) + offset;
  price = static_cast<int>(
      std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  store.SetInt(key, price);
  owner->UpgradeStat(id);
  UpdatePurchaseUI();
  // The other rows need refreshing too, since the reduced balance may no longer cover their
  // prices.
  owner->UpdatePurchaseUI();
}

// price is listed as the authored start, which Init uses as both the default and the lower bound
// for the stored one.
void StatUnit::Describe(platform::Fields& f) {
  f.Field("id", id);
  f.Field("statType", statType);
  f.Field("prefix", prefix);
  f.Field("suffix", suffix);
  f.Field("UITextMultiplier", UITextMultiplier);
  f.Field("offset", offset);
  f.Field("isUsingUnitText", isUsingUnitText);
  f.Field("statUI", statUI);
  f.Field("price", price);
}

}  // namespace Velka::Stats
