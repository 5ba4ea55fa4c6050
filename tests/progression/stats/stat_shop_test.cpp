// The stat shop: prices rise by the row's offset and are stored, a row at its maximum level or
// without enough coins sells nothing, effect texts now and after the next level, the level and
// price labels, hold-to-buy repeating until the balance runs out, purchase effects, the refresh
// the player follows, and a view without a buy control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/ui/interface_fixture.h"
#include "progression/currencies/register_currencies_types.h"
#include "progression/stats/register_stats_types.h"
#include "progression/stored_state/save_load_manager.h"
#include "stat_shop_fixture.h"

namespace {

using platform::Log;
using platform::ScriptedInput;
using stat_shop_tests::BuyPoint;
using stat_shop_tests::Shop;

class StatShopTest : public testing_support::InterfaceFixture {
 protected:
  StatShopTest() { stat_shop_tests::PutTable(*engine); }

  /// Stores `coins`, loads the shop and runs its first frame.
  Shop Open(int64_t coins, const std::vector<std::string>& rows,
            const std::string& rowOverrides = "", const std::string& canvasChildren = "") {
    SaveLoadManager::SetCurrency("Coins", coins);
    Shop shop = stat_shop_tests::LoadShop(scene(), rows, rowOverrides, canvasChildren);
    RunFrames(1);
    return shop;
  }

  void Close(const Shop& shop) {
    scene().DestroyImmediate(shop.stats->object());
    scene().DestroyImmediate(shop.money->object());
    scene().DestroyImmediate(*scene().Find("Canvas"));
  }

  /// Taps row i's buy control.
  void Tap(size_t i) { Play(ScriptedInput{}.Down(0, BuyPoint(i)).Up(1, BuyPoint(i)), 3); }

  static std::string Text(const platform::Ref<platform::TextLabel>& l) { return l->text(); }
  static bool Shown(const platform::Ref<platform::SceneObject>& o) { return o->activeSelf(); }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& e : Log::Captured()) {
      if (e.level == Log::Level::Info) lines.push_back(e.text);
    }
    return lines;
  }
};

TEST_F(StatShopTest, EachPurchaseCostsOffsetMoreAndTheNextPriceIsStored) {
  Shop shop = Open(1000, {R"("statType": "Power", "price": 100, "offset": 25)"});
  EXPECT_EQ(Text(shop.view(0).priceText), "100");
  EXPECT_EQ(Text(shop.view(0).levelText), "等级 1") << "levels are shown from 1";
  EXPECT_EQ(Text(shop.view(0).nameText), "Punch");
  EXPECT_EQ(shop.view(0).icon->sprite().name, "stat_Power");

  std::vector<int64_t> paid;
  for (int i = 0; i < 3; ++i) {
    const int64_t before = shop.balance();
    Tap(0);
    paid.push_back(before - shop.balance());
  }
  EXPECT_EQ(paid, (std::vector<int64_t>{100, 125, 150}));
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 625);
  EXPECT_EQ(store.GetInt("StatPricePunch", -1), 175);
  EXPECT_EQ(SaveLoadManager::GetStat("Power"), 3);
  EXPECT_EQ(Text(shop.view(0).priceText), "175");
  EXPECT_EQ(Text(shop.view(0).levelText), "等级 4");
  // The price, the stat's name and the price stored before this purchase.
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"100 Punch 100", "125 Punch 125", "150 Punch 150"}));

  // A restart reads the stored price and level.
  Close(shop);
  Shop again = Open(SaveLoadManager::GetCurrency("Coins"),
                    {R"("statType": "Power", "price": 100, "offset": 25)"});
  EXPECT_EQ(again.row(0).price, 175);
  EXPECT_EQ(Text(again.view(0).priceText), "175");
  EXPECT_EQ(Text(again.view(0).levelText), "等级 4");
  EXPECT_EQ(again.balance(), 625);
}

TEST_F(StatShopTest, ARowAtItsMaxLevelSellsNothing) {
  SaveLoadManager::SetStat("Rate", 4);  // Fast's maxLevel
  Shop shop = Open(1000, {R"("statType": "Rate", "price": 40, "offset": 10)"});
  Velka::Stats::StatUI& view = shop.view(0);
  EXPECT_TRUE(Shown(view.levelMaxedOut));
  EXPECT_TRUE(Shown(view.cover));
  EXPECT_FALSE(view.holdButton->interactable());
  EXPECT_EQ(Text(view.from), "13.0") << "both texts show the ceiling (3), plus the offset";
  EXPECT_EQ(Text(view.to), "13.0");

  Tap(0);      // the control takes no press while off
  view.Buy();  // and a purchase that gets through anyway only refreshes the row
  EXPECT_EQ(shop.balance(), 1000);
  EXPECT_EQ(SaveLoadManager::GetStat("Rate"), 4);
  EXPECT_FALSE(store.HasKey("StatPriceFast"));
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_TRUE(Shown(view.cover));
  EXPECT_FALSE(view.onPurchaseFXs.at(0)->isPlaying()) << "no purchase effect either";
}

TEST_F(StatShopTest, ARowIsBuyableOnlyWhileTheBalanceCoversThePrice) {
  const struct {
    int64_t coins;
    bool buyable;
  } cases[] = {{100, true}, {99, false}, {0, false}};
  for (const auto& c : cases) {
    Shop shop = Open(c.coins, {R"("statType": "Power", "price": 100, "offset": 25)"});
    Velka::Stats::StatUI& view = shop.view(0);
    EXPECT_EQ(view.holdButton->interactable(), c.buyable) << c.coins << " coins";
    EXPECT_EQ(Shown(view.cover), !c.buyable) << c.coins << " coins";
    EXPECT_FALSE(Shown(view.levelMaxedOut));

    // Bought straight through the view, as a stale control could: never below zero.
    view.Buy();
    EXPECT_EQ(shop.balance(), c.buyable ? c.coins - 100 : c.coins) << c.coins << " coins";
    EXPECT_EQ(SaveLoadManager::GetStat("Power"), c.buyable ? 1 : 0) << c.coins << " coins";
    EXPECT_TRUE(Shown(view.cover)) << "nothing left to buy with";
    SaveLoadManager::SetStat("Power", 0);
    store.DeleteKey("StatPricePunch");
    Close(shop);
  }
}

TEST_F(StatShopTest, EffectTextsShowTheValueNowAndAfterTheNextLevel) {
  SaveLoadManager::SetStat("Range", 1);
  SaveLoadManager::SetStat("Power", 2);
  SaveLoadManager::SetStat("Rate", 1);
  Shop shop = Open(
      0,
      {
          R"("statType": "Range", "UITextMultiplier": 100, "prefix": "+", "suffix": "%")",
          R"("statType": "Power", "UITextMultiplier": 50, "isUsingUnitText": true, "suffix": " dmg")",
          R"("statType": "Rate", "offset": 1, "prefix": "x")",
          R"("statType": "Income")",
      });
  const struct {
    const char* from;
    const char* to;
  } expected[] = {
      {"+54.0%", "+60.0%"},    // 0.54 and 0.6, × 100
      {"1.5K dmg", "2K dmg"},  // 30 and 40, × 50, in unit form
      {"x2.5", "x3.0"},        // 1.5 and 2, + 1
      {"1.0", "2.0"},          // level 0 and 1, as they are
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Text(shop.view(i).from), expected[i].from) << "row " << i;
    EXPECT_EQ(Text(shop.view(i).to), expected[i].to) << "row " << i;
  }

  // An upgrade refreshes its row's texts; at the maximum level both show the ceiling.
  shop.stats->UpgradeStat(0);
  EXPECT_EQ(Text(shop.view(0).from), "+60.0%");
  EXPECT_EQ(Text(shop.view(0).to), "+60.0%");
}

TEST_F(StatShopTest, HoldingBuysUntilTheBalanceRunsOut) {
  Shop shop =
      Open(350, {R"("statType": "Power", "price": 100)", R"("statType": "Rate", "price": 120)"});
  Play(ScriptedInput{}.Down(0, BuyPoint(0)), 120);  // two seconds, still held
  EXPECT_EQ(SaveLoadManager::GetStat("Power"), 3);
  EXPECT_EQ(shop.balance(), 50);
  EXPECT_FALSE(shop.view(0).holdButton->interactable());
  EXPECT_TRUE(Shown(shop.view(0).cover));
  EXPECT_TRUE(Shown(shop.view(1).cover)) << "every row follows the balance";
  Play(ScriptedInput{}.Up(0, BuyPoint(0)), 1);

  // Coins earned later make the rows buyable again once the balance has changed.
  shop.money->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
  shop.money->UpdateCurrency(0, CurrencyTypes::Coins, false, false);
  EXPECT_TRUE(shop.view(0).holdButton->interactable());
  EXPECT_TRUE(shop.view(1).holdButton->interactable());
}

TEST_F(StatShopTest, APurchasePlaysItsEffectsAndTheShopRefreshIsAnnounced) {
  Shop shop = Open(1000, {R"("statType": "Power", "price": 100)"});
  int statChanged = 0;
  int refreshed = 0;
  shop.stats->OnStatChanged.push_back([&] { ++statChanged; });
  shop.stats->OnPurchaseUIUpdated.push_back([&] { ++refreshed; });
  Velka::Stats::StatUI& view = shop.view(0);
  view.Buy();
  EXPECT_TRUE(view.onPurchaseFXs.at(0)->isPlaying());
  EXPECT_TRUE(view.onPurchaseAnimators.at(0)->GetBool("purchase"));
  EXPECT_EQ(statChanged, 1);
  // Once as the coins are taken (the balance announces its change), once after the upgrade.
  EXPECT_EQ(refreshed, 2);

  shop.money->UpdateCurrency(5, CurrencyTypes::Coins, false, false);
  EXPECT_EQ(refreshed, 3) << "a balance change refreshes the shop too";
}

TEST_F(StatShopTest, AnOrdinaryButtonBuysOncePerTap) {
  // A plain button in the lower-left corner of the canvas, 100 × 100 units.
  const char* plain = R"({"id": "plain", "name": "Plain Buy",
      "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                       "pivot": [0, 0], "sizeDelta": [100, 100]}},
                     {"type": "Image", "fields": {"sprite": "button"}}, {"type": "Button"}]})";
  Shop shop = Open(400, {R"("statType": "Power", "price": 100, "offset": 50)"},
                   R"("@StatUI": {"holdButton": null, "buyButton": "#plain@Button"})", plain);
  const glm::vec2 at = Pixel({50, 50});
  platform::Button& button = *shop.view(0).buyButton;
  Play(ScriptedInput{}.Down(0, at).Up(40, at), 60);  // held long: still one purchase
  EXPECT_EQ(shop.balance(), 300);
  EXPECT_TRUE(button.interactable());
  Play(ScriptedInput{}.Down(0, at).Up(1, at), 2);
  EXPECT_EQ(shop.balance(), 150);
  EXPECT_FALSE(button.interactable()) << "150 coins do not cover the next price, 200";
  EXPECT_TRUE(Shown(shop.view(0).cover));
  Play(ScriptedInput{}.Down(0, at).Up(1, at), 2);
  EXPECT_EQ(shop.balance(), 150);
  EXPECT_EQ(SaveLoadManager::GetStat("Power"), 2);
}

TEST_F(StatShopTest, AViewWithoutABuyControlIsReportedAndStillSells) {
  Shop shop =
      Open(1000, {R"("statType": "Power", "price": 100)"}, R"("@StatUI": {"holdButton": null})");
  auto errors = [] {
    int n = 0;
    for (const auto& e : Log::Captured())
      n += e.level == Log::Level::Error && e.text == "No button found.";
    return n;
  };
  EXPECT_EQ(errors(), 1);
  shop.view(0).Buy();
  EXPECT_EQ(shop.balance(), 900);
  EXPECT_EQ(SaveLoadManager::GetStat("Power"), 1);
  EXPECT_EQ(errors(), 4) << "logged at each refresh: as the coins go, the row, then every row";
}

}  // namespace
