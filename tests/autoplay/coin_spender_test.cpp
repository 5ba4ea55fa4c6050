// The spending rule: the least-upgraded affordable upgrade among the five stats (then the
// cheapest, then the bot's order) until three have been bought since the last pack, then saving for
// the cheaper pack.
#include "autoplay/coin_spender.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using autoplay::CoinSpender;
using What = CoinSpender::Choice::What;
using Row = CoinSpender::Shop::Row;
using Pack = CoinSpender::Shop::Pack;

// Next is called on the class and is handed the coins, the shop and the count in every case. The
// names say which rule decides: level, then price, then the bot's order, with the pack rule on
// top.
TEST(CoinSpenderTest, UpgradesLeastUpgradedFirstThenSavesForThePack) {
  struct Case {
    const char* name;
    int64_t coins;
    int since;  // upgrades since the last pack
    // The expected choice gives a position in this list, not a stat, so reordering a case's rows
    // changes its right answer.
    std::vector<Row> rows;
    // Empty means no pack is on sale. A pack's first number is the offer, which comes back as the
    // last number of the choice; its second is the price.
    std::optional<Pack> pack;
    // Holds the kind, the row and the offer. A pack choice has -1 for its row, and {} means buy
    // nothing.
    CoinSpender::Choice expected;
  };
  // No row gives a level, so the five tie on it and the price decides. With 70 coins Year at 60
  // and Range at 40 are both affordable, and Range, at index 2, wins.
  const std::vector<Row> shop = {{StatTypes::Rate, 100, true},
                                 {StatTypes::Year, 60, true},
                                 {StatTypes::Range, 40, true},
                                 {StatTypes::Power, 80, true},
                                 {StatTypes::Income, 200, true}};
  // At 50 the pack costs more than the cheapest upgrade, 40. With 49 coins Range could be bought
  // but the pack could not, so buying nothing there shows that the bot is saving.
  const Pack offer{0, 50};
  const std::vector<Case> cases = {
      {"the cheapest of all", 1000, 0, shop, offer, {What::Upgrade, 2}},
      {"the cheapest, not the first", 70, 0, shop, std::nullopt, {What::Upgrade, 2}},
      {"nothing affordable, no pack", 30, 0, shop, std::nullopt, {}},
      {"two upgrades since the pack: a third", 1000, 2, shop, offer, {What::Upgrade, 2}},
      {"three since the pack: the pack", 1000, 3, shop, offer, {What::Pack, -1, 0}},
      {"three since the pack: the second offer when it is the cheaper",
       1000,
       3,
       shop,
       Pack{1, 45},
       {What::Pack, -1, 1}},
      {"three since the pack and it is dearer than the coins: save, buy no upgrade",
       49,
       3,
       shop,
       offer,
       {}},
      {"no packs sold: upgrades whatever the count",
       1000,
       7,
       shop,
       std::nullopt,
       {What::Upgrade, 2}},
      {"a free pack is never bought: upgrades go on",
       1000,
       3,
       shop,
       Pack{0, 0},
       {What::Upgrade, 2}},
      {"an equal price goes to Rate before Power",
       500,
       0,
       {{StatTypes::Power, 50, true}, {StatTypes::Rate, 50, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"Year before Range at one price",
       500,
       0,
       {{StatTypes::Range, 50, true}, {StatTypes::Year, 50, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"the least-upgraded stat first, whatever the order",
       500,
       0,
       {{StatTypes::Rate, 50, true, 3}, {StatTypes::Income, 50, true, 1}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"a lower level beats a lower price",
       500,
       0,
       {{StatTypes::Rate, 40, true, 9}, {StatTypes::Income, 50, true, 0}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"a lower level that is not affordable leaves the cheaper one",
       45,
       0,
       {{StatTypes::Rate, 40, true, 9}, {StatTypes::Income, 50, true, 0}},
       std::nullopt,
       {What::Upgrade, 0}},
      {"a maxed-out row is skipped",
       500,
       0,
       {{StatTypes::Range, 10, false}, {StatTypes::Power, 90, true}},
       std::nullopt,
       {What::Upgrade, 1}},
      {"every row maxed: packs while they are affordable",
       120,
       0,
       {{StatTypes::Rate, 10, false}, {StatTypes::Power, 10, false}},
       Pack{0, 100},
       {What::Pack, -1, 0}},
      {"every row maxed: a pack dearer than the coins is not bought",
       99,
       0,
       {{StatTypes::Rate, 10, false}},
       Pack{0, 100},
       {}},
      {"no rows at all: packs", 100, 0, {}, Pack{0, 100}, {What::Pack, -1, 0}},
  };
  for (const Case& c : cases) {
    // A new shop for each case keeps a pack from an earlier case out of one that sells none.
    CoinSpender::Shop s;
    s.rows = c.rows;
    s.pack = c.pack;
    EXPECT_EQ(CoinSpender::Next(c.coins, s, c.since), c.expected) << c.name;
  }
}

}  // namespace
