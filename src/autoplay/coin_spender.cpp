#include "autoplay/coin_spender.h"

#include <algorithm>
#include <array>
#include <limits>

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

int64_t Coins() {
  CurrenciesHandler* c = CurrenciesHandler::GetInstance();
  return c ? c->GetAmount(CurrencyTypes::Coins) : 0;
}

}  // namespace

std::string CoinSpender::Rule() {
  return "spend rule: buy the cheapest affordable upgrade of Rate, Power, Year, Range, Income "
         "(ties in that order), again and again; then a card pack only if the coins left after it "
         "still pay the cheapest next upgrade";
}

CoinSpender::Choice CoinSpender::Next(int64_t coins, const Shop& shop) {
  Choice choice;
  int64_t cheapestNext = std::numeric_limits<int64_t>::max();
  bool anyUpgradeLeft = false;
  for (int i = 0; i < static_cast<int>(shop.rows.size()); ++i) {
    const Shop::Row& r = shop.rows[i];
    if (!r.buyable || Rank(r.stat) >= static_cast<int>(kOrder.size())) continue;
    anyUpgradeLeft = true;
    cheapestNext = std::min(cheapestNext, r.price);
    if (r.price > coins) continue;
    const bool better =
        choice.row < 0 || r.price < shop.rows[choice.row].price ||
        (r.price == shop.rows[choice.row].price && Rank(r.stat) < Rank(shop.rows[choice.row].stat));
    if (better) {
      choice.what = Choice::What::Upgrade;
      choice.row = i;
    }
  }
  if (choice.what == Choice::What::Upgrade) return choice;
  if (!anyUpgradeLeft) cheapestNext = 0;
  // A free pack would be bought forever.
  if (shop.packPrice && *shop.packPrice > 0 && *shop.packPrice <= coins &&
      coins - *shop.packPrice >= cheapestNext) {
    choice.what = Choice::What::Pack;
  }
  return choice;
}

CoinSpender::Shop CoinSpender::Read() {
  Shop shop;
  if (Velka::Stats::StatsHandler* h = Velka::Stats::StatsHandler::GetInstance()) {
    for (const Velka::Stats::StatUnit& unit : h->stats) {
      // A row without a stat sells nothing: leave it out but keep the row numbers.
      shop.rows.push_back({unit.StatType(), unit.price, unit.GetStat() && unit.CanBuy()});
    }
  }
  if (Velka::Cards::CardsHandler* cards = Velka::Cards::CardsHandler::GetInstance()) {
    shop.packPrice = cards->buyPrice1;
  }
  return shop;
}

void CoinSpender::SpendAll(long long frame, std::vector<BotAction>& done,
                           const std::function<void(const std::string&)>& print) {
  if (!CurrenciesHandler::GetInstance()) return;  // no purse, no shop
  for (int i = 0; i < kMostPurchases; ++i) {
    const int64_t before = Coins();
    const Choice c = Next(before, Read());
    if (c.what == Choice::What::Nothing) return;
    BotAction a;
    a.frame = frame;
    a.kind =
        c.what == Choice::What::Upgrade ? BotAction::Kind::UpgradeStat : BotAction::Kind::BuyPack;
    a.arg = c.what == Choice::What::Upgrade ? c.row : 0;
    const std::string line = a.Apply();
    done.push_back(a);
    if (print && !line.empty()) print(line);
    if (Coins() >= before) return;  // the purchase did not go through: stop rather than retry
  }
}

}  // namespace autoplay
