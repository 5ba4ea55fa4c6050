// The spending rule: the cheapest affordable upgrade among the five stats (ties by the bot's
// order), and a card pack only when it leaves enough for the cheapest next upgrade.
#include "autoplay/coin_spender.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using autoplay::CoinSpender;
using What = CoinSpender::Choice::What;
using Row = CoinSpender::Shop::Row;

TEST(CoinSpenderTest, CheapestAffordableUpgradeThenPacksFromWhatIsLeft) {
  struct Case {
    const char* name;
    int64_t coins;
    std::vector<Row> rows;
    std::optional<int64_t> pack;
    CoinSpender::Choice expected;
  };
  const std::vector<Row> shop = {{StatTypes::Rate, 100, true},
                                 {StatTypes::Year, 60, true},
                                 {StatTypes::Range, 40, true},
                                 {StatTypes::Power, 80, true},
                                 {StatTypes::Income, 200, true}};
  const std::vector<Case> cases = {
      {"the cheapest of all", 1000, shop, 50, {What::Upgrade, 2}},
      {"the cheapest, not the first", 70, shop, std::nullopt, {What::Upgrade, 2}},
      {"nothing affordable, no pack", 30, shop, std::nullopt, {}},
      {"nothing affordable: a pack would eat into the next upgrade", 39, shop, 10, {}},
      {"an equal price goes to Rate before Power",
       500,
       {{StatTypes::Power, 50, true}, {StatTypes::Rate, 50, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"Year before Range at one price",
       500,
       {{StatTypes::Range, 50, true}, {StatTypes::Year, 50, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"a maxed-out row is skipped",
       500,
       {{StatTypes::Range, 10, false}, {StatTypes::Power, 90, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"every row maxed: packs while they are affordable",
       120,
       {{StatTypes::Rate, 10, false}, {StatTypes::Power, 10, false}},
       100,
       {What::Pack, -1}},
      {"every row maxed: a pack dearer than the coins is not bought",
       99,
       {{StatTypes::Rate, 10, false}},
       100,
       {}},
      {"no rows at all: packs", 100, {}, 100, {What::Pack, -1}},
      {"a free pack is never bought", 100, {}, 0, {}},
  };
  for (const Case& c : cases) {
    CoinSpender::Shop s;
    s.rows = c.rows;
    s.packPrice = c.pack;
    EXPECT_EQ(CoinSpender::Next(c.coins, s), c.expected) << c.name;
  }
}

}  // namespace
