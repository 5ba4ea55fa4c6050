#include "autoplay/coin_spender.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "progression/cards/cards_handler.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stats_handler.h"

namespace autoplay {
namespace {

// Ties between equal prices go to the stats the run gains most from.
constexpr std::array<StatTypes, 5> kOrder{StatTypes::Rate, StatTypes::Power, StatTypes::Year,
                                          StatTypes::Range, StatTypes::Income};
constexpr int kMostPurchases = 1000;  // a shop that never runs dry is a fault, not a reason to hang

int Rank(StatTypes stat) {
  return static_cast<int>(std::find(kOrder.begin(), kOrder.end(), stat) - kOrder.begin());
}

bool Sold(const CoinSpender::Shop::Row& r) {
  return r.buyable && Rank(r.stat) < static_cast<int>(kOrder.size());
}

int64_t Coins() {
  CurrenciesHandler* c = CurrenciesHandler::GetInstance();
  return c ? c->GetAmount(CurrencyTypes::Coins) : 0;
}

}  // namespace

std::string CoinSpender::Rule() {
  return fmt::format(
      "spend rule: upgrades of Rate, Power, Year, Range, Income, the least-upgraded affordable "
      "first (then the cheapest, then in that order), until {} have been bought since "
      "the last card pack; then save for "
      "the cheaper pack offer and buy it; repeat (only packs once every upgrade is maxed out)",
      kUpgradesPerPack);
}

CoinSpender::Choice CoinSpender::Next(int64_t coins, const Shop& shop, int upgradesSincePack) {
  Choice choice;
  // A free pack would be bought forever.
  const bool packs = shop.pack && shop.pack->price > 0;
  const bool anyUpgradeLeft = std::any_of(shop.rows.begin(), shop.rows.end(), Sold);
  if (packs && (upgradesSincePack >= kUpgradesPerPack || !anyUpgradeLeft)) {
    // Saving for the pack: nothing else is bought meanwhile.
    if (shop.pack->price <= coins) {
      choice.what = Choice::What::Pack;
      choice.offer = shop.pack->offer;
    }
    return choice;
  }
  for (int i = 0; i < static_cast<int>(shop.rows.size()); ++i) {
    const Shop::Row& r = shop.rows[i];
    if (!Sold(r) || r.price > coins) continue;
    const bool better = choice.row < 0 || [&] {
      const Shop::Row& best = shop.rows[choice.row];
      if (r.level != best.level) return r.level < best.level;
      if (r.price != best.price) return r.price < best.price;
      return Rank(r.stat) < Rank(best.stat);
    }();
    if (better) {
      choice.what = Choice::What::Upgrade;
      choice.row = i;
    }
  }
  return choice;
}

CoinSpender::Shop CoinSpender::Read() {
  Shop shop;
  if (Velka::Stats::StatsHandler* h = Velka::Stats::StatsHandler::GetInstance()) {
    for (const Velka::Stats::StatUnit& unit : h->stats) {
      // A row without a stat sells nothing: leave it out but keep the row numbers.
      const Velka::Stats::Stat* stat = unit.GetStat();
      shop.rows.push_back(
          {unit.StatType(), unit.price, stat && unit.CanBuy(), stat ? stat->Level() : 0});
    }
  }
  if (Velka::Cards::CardsHandler* cards = Velka::Cards::CardsHandler::GetInstance()) {
    // The cheaper of the two offers (offer 1 at a tie); one without a price is not sold.
    const bool first = cards->buyPrice1 > 0;
    const bool second = cards->buyPrice2 > 0;
    if (first && (!second || cards->buyPrice1 <= cards->buyPrice2)) {
      shop.pack = Shop::Pack{0, cards->buyPrice1};
    } else if (second) {
      shop.pack = Shop::Pack{1, cards->buyPrice2};
    }
  }
  return shop;
}

void CoinSpender::SpendAll(long long frame, int& upgradesSincePack, std::vector<BotAction>& done,
                           const std::function<void(const std::string&)>& print) {
  if (!CurrenciesHandler::GetInstance()) return;  // no purse, no shop
  for (int i = 0; i < kMostPurchases; ++i) {
    const int64_t before = Coins();
    const Choice c = Next(before, Read(), upgradesSincePack);
    if (c.what == Choice::What::Nothing) return;
    BotAction a;
    a.frame = frame;
    const bool upgrade = c.what == Choice::What::Upgrade;
    a.kind = upgrade ? BotAction::Kind::UpgradeStat : BotAction::Kind::BuyPack;
    a.arg = upgrade ? c.row : c.offer;
    const std::string line = a.Apply();
    done.push_back(a);
    if (print && !line.empty()) print(line);
    if (Coins() >= before) return;  // the purchase did not go through: stop rather than retry
    upgradesSincePack = upgrade ? upgradesSincePack + 1 : 0;
  }
}

}  // namespace autoplay
