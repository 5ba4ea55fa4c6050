// CurrenciesHandler: the stored balance at start, gains and the multiplier, the events in their
// order, 2D icon bursts and 3D piece bursts with their counts and shares, and coins still in
// flight when the level goes.
#include "progression/currencies/currencies_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "currency_fixture.h"
#include "platform/anim/animator.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/data_assets.h"
#include "progression/stats/stat.h"
#include "progression/stats/stats_db.h"
#include "progression/stored_state/save_load_manager.h"

namespace currency_tests {
namespace {

using Shares = std::vector<int64_t>;

// Takes its list by value, so the caller's record keeps its arrival order. Tests compare sorted
// lists because the split of a burst matters to them, not which flight lands first.
Shares Sorted(Shares s) {
  std::sort(s.begin(), s.end());
  return s;
}

/// `n` shares of `share` and, last, one of `remainder` (sorted).
Shares Burst(int n, int64_t share, int64_t remainder) {
  // The parentheses choose the count-and-value constructor; braces would be read as a list of two
  // elements.
  Shares s(static_cast<size_t>(n), share);
  s.push_back(remainder);
  return Sorted(s);
}

// The balance is put straight into the inner store, so seeding it does not count as a write and
// the count of 0 at the end speaks for the start-up alone.
TEST_F(CurrencyTest, AStoredBalanceShowsAtStartWithoutAWrite) {
  counting.inner.SetString("Currency_Coins", "250");
  CurrenciesHandler& h = LoadLevel();
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 250);
  EXPECT_EQ(counter->text(), "250");
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(CurrenciesHandler::Instance.get(), &h);
  EXPECT_EQ(CurrenciesHandler::GetInstance(), &h);
}

// Starting up must not create the key: a missing balance reads as 0 and is left missing until
// something changes it.
TEST_F(CurrencyTest, NoStoredBalanceStartsAtZeroAndStaysUnstored) {
  CurrenciesHandler& h = LoadLevel();
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 0);
  EXPECT_EQ(counter->text(), "0");
  EXPECT_FALSE(counting.HasKey("Currency_Coins"));
}

// The cases share one handler, so the balance carries over and each result is measured as a
// difference. The second case takes it from 4 to -6: UpdateCurrency does not stop at zero, and a
// caller that must not overspend has to ask CanBuy first.
TEST_F(CurrencyTest, GainsAreMultipliedAndTruncatedSpendingIsNot) {
  const struct {
    float multiplier;
    int64_t change;
    int64_t applied;
  } cases[] = {
      {1.5f, 3, 4},      // 4.5 truncated
      {1.5f, -10, -10},  // spending is never multiplied
      {0.7f, 10, 7},     // 7 in 32-bit float (6.9999999 in double)
      {0.7f, 3, 2},      // 2.1 truncated
      {0.5f, 1, 0},     {2.0f, 0, 0}, {1.0f, 1234, 1234},
  };
  CurrenciesHandler& h = LoadLevel();
  for (const auto& c : cases) {
    h.SetCurrencyMultiplier(CurrencyTypes::Coins, c.multiplier);
    const int64_t before = h.GetAmount(CurrencyTypes::Coins);
    h.UpdateCurrency(c.change, CurrencyTypes::Coins, false, false);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins) - before, c.applied)
        << c.change << " at " << c.multiplier;
  }
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), h.GetAmount(CurrencyTypes::Coins))
      << "every change is stored";
}

// A price equal to the balance can be paid. The later steps use balances where a comparison in
// 32-bit float would give the wrong answer, so the amounts have to be compared as whole numbers.
TEST_F(CurrencyTest, CanBuyComparesTheBalanceWithThePrice) {
  CurrenciesHandler& h = LoadLevel();
  h.UpdateCurrency(100, CurrencyTypes::Coins, false, false);
  EXPECT_TRUE(h.CanBuy(100, CurrencyTypes::Coins));
  EXPECT_FALSE(h.CanBuy(101, CurrencyTypes::Coins));
  h.UpdateCurrency(-1, CurrencyTypes::Coins, false, false);
  EXPECT_FALSE(h.CanBuy(100, CurrencyTypes::Coins));
  EXPECT_TRUE(h.CanBuy(99, CurrencyTypes::Coins));

  // Past 2^24 a 32-bit float no longer tells neighbouring whole numbers apart.
  constexpr int64_t k2To24 = 16'777'216;
  // The balance is 99 here, so this gain lands exactly on 2^24. As a float, 2^24 + 1 rounds to
  // 2^24 and would look affordable.
  h.UpdateCurrency(k2To24 - 99, CurrencyTypes::Coins, false, false);
  ASSERT_EQ(h.GetAmount(CurrencyTypes::Coins), k2To24);
  EXPECT_TRUE(h.CanBuy(k2To24, CurrencyTypes::Coins));
  EXPECT_FALSE(h.CanBuy(k2To24 + 1, CurrencyTypes::Coins));
  // The balance becomes 2^40 + 2^24. Neighbouring floats are 131072 apart at this size, so a price
  // one coin too high is an even harder case.
  h.UpdateCurrency(int64_t{1} << 40, CurrencyTypes::Coins, false, false);
  EXPECT_FALSE(h.CanBuy((int64_t{1} << 40) + k2To24 + 1, CurrencyTypes::Coins));
}

// Each callback writes down what it can see at the moment it runs, which pins the order:
// OnCurrencyChanged, the new balance and counter text, the currency's own changed action, then the
// store. A listener that reads the store from its changed action still gets the old balance.
TEST_F(CurrencyTest, EventsRunInOrderAroundTheChange) {
  CurrenciesHandler& h = LoadLevel();
  h.UpdateCurrency(10, CurrencyTypes::Coins, false, false);
  std::vector<std::string> seen;
  h.OnCurrencyChanged.push_back(
      [&] { seen.push_back("before " + std::to_string(h.GetAmount(CurrencyTypes::Coins))); });
  h.AddCurrencyOnChangedAction(CurrencyTypes::Coins, [&] {
    seen.push_back("after " + std::to_string(h.GetAmount(CurrencyTypes::Coins)) + " text " +
                   counter->text() + " stored " +
                   std::to_string(SaveLoadManager::GetCurrency("Coins")));
  });
  h.UpdateCurrency(1500, CurrencyTypes::Coins, false, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"before 10", "after 1510 text 1.5K stored 10"}))
      << "the counter shows the new balance before OnChanged, the store is written after it";
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 1510);
  EXPECT_TRUE(counter->GetComponent<platform::Animator>()->GetBool("pop"));

  // A start-up refresh shows and notifies but stores nothing.
  const int writes = counting.writes;
  // A change of 0 still runs both callbacks, which takes the record from two entries to four.
  h.UpdateCurrency(0, CurrencyTypes::Coins, true, false);
  EXPECT_EQ(counting.writes, writes);
  EXPECT_EQ(seen.size(), 4u);
}

// An icon burst uses the amount held between 5 and 20 as its icon count, gives each icon the
// whole-number quotient and sends the remainder on one extra icon. For 47 that is 20 icons of 2
// and one of 7, 21 flights in total. The extra icon flies even when the remainder is 0, as with
// 12.
TEST_F(CurrencyTest, IconBurstsShowCountPlusOneIconsAndCreditExactlyTheAmount) {
  const struct {
    int64_t amount;
    bool isFake;
    Shares shares;
  } cases[] = {
      {3, false, Burst(5, 0, 3)},  // fewer than 5 coins still fly as 5 icons
      {5, false, Burst(5, 1, 0)},   {12, false, Burst(12, 1, 0)},
      {47, false, Burst(20, 2, 7)},  // above 20: 20 icons and the remainder
      {0, false, Burst(5, 0, 0)},    // a pure display, yet every arrival refreshes and stores
      {47, true, Burst(20, 0, 0)},   // fake: the icons fly and credit nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << (c.isFake ? " fake" : ""));
    // Unload first, then wipe: unloading stores coins still in flight, so the other order could
    // leave a balance for the next case to start from.
    scene().UnloadLevel();
    counting.inner.DeleteAll();
    deltas.clear();
    CurrenciesHandler& h = LoadLevel();
    RecordChanges();
    int before = 0;
    h.OnCurrencyChanged.push_back([&] { ++before; });
    // Taken after the level has loaded, so the difference below counts the writes of this burst.
    const int writes = counting.writes;

    h.Spawn2DCurrency(c.amount, CurrencyTypes::Coins, glm::vec3(0.0f), true, c.isFake);
    EXPECT_EQ(h.flightsInAir(), c.shares.size());
    EXPECT_EQ(h.icons.items().size(), c.shares.size()) << "every icon is out at once";
    RunUntilLanded();
    EXPECT_EQ(h.flightsInAir(), 0u);
    // RecordChanges notes a change of 0 as well, so fake and empty bursts still give one entry per
    // icon.
    EXPECT_EQ(Sorted(deltas), c.shares);
    EXPECT_EQ(before, static_cast<int>(c.shares.size()));
    EXPECT_EQ(counting.writes - writes, static_cast<int>(c.shares.size()));
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), c.isFake ? 0 : c.amount);
    for (const auto& item : h.icons.items()) {
      EXPECT_FALSE(item.value->object().activeSelf()) << "an icon goes when it arrives";
      const glm::vec3 p = item.value->transform().localPosition();
      EXPECT_NEAR(p.x, kCounterPoint.x, 1e-3f);
      EXPECT_NEAR(p.y, kCounterPoint.y, 1e-3f);
      EXPECT_EQ(item.value->transform().localScale(), glm::vec3(0.8f));
      EXPECT_EQ(item.value->transform().parent()->object().name(), "Canvas");
    }
  }
}

// The multiplier is applied once to the whole amount, before the split; multiplying each share
// would truncate many times. The number of flights still comes from the amount before multiplying:
// 5 coins make 5 pieces even though 7 are credited.
TEST_F(CurrencyTest, ABurstCreditsItsWholeAmountTimesTheMultiplierInTheSamePieces) {
  CurrenciesHandler& h = LoadLevel(1.5f);
  RecordChanges();
  h.Spawn2DCurrency(47, CurrencyTypes::Coins, glm::vec3(0.0f), true, false);
  EXPECT_EQ(h.flightsInAir(), 21u);
  RunUntilLanded();
  EXPECT_EQ(Sorted(deltas), Burst(20, 3, 10));  // trunc(1.5 × 47) = 70 = 20 × 3 + 10
  deltas.clear();
  h.Spawn3DCurrency(5, CurrencyTypes::Coins, glm::vec3(0.0f), false);
  EXPECT_EQ(h.flightsInAir(), 5u);
  RunUntilLanded();
  EXPECT_EQ(Sorted(deltas), Burst(4, 1, 3));  // trunc(1.5 × 5) = 7, the remainder on the last
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 77);
}

// Every Income upgrade pays: the coins of one level's drops (three blocks of 5 coins, pickups
// of 7 and 12, a big block of 25 and a pickup of 47) at the stat table's Income levels.
TEST_F(CurrencyTest, EveryIncomeLevelEarnsMoreFromTheSameDrops) {
  const Velka::Stats::Stat* income =
      engine->dataAssets().Get<Velka::Stats::StatsDB>("stats").GetStat(StatTypes::Income);
  ASSERT_NE(income, nullptr);
  const struct {
    int level;
    int64_t earned;
  } cases[] = {{0, 106}, {1, 113}, {5, 156}, {9, 198}, {10, 212}};
  int64_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Income level " << c.level);
    scene().UnloadLevel();
    counting.inner.DeleteAll();
    CurrenciesHandler& h = LoadLevel();
    h.SetCurrencyMultiplier(CurrencyTypes::Coins, income->EffectAt(c.level));
    for (int block = 0; block < 3; ++block) {
      h.Spawn3DCurrency(5, CurrencyTypes::Coins, glm::vec3(0.0f), false);
    }
    h.Spawn2DCurrency(7, CurrencyTypes::Coins, glm::vec3(0.0f), false, false);
    h.Spawn2DCurrency(12, CurrencyTypes::Coins, glm::vec3(0.0f), false, false);
    h.Spawn3DCurrency(25, CurrencyTypes::Coins, glm::vec3(0.0f), false);
    h.Spawn2DCurrency(47, CurrencyTypes::Coins, glm::vec3(0.0f), false, false);
    RunUntilLanded();
    const int64_t earned = h.GetAmount(CurrencyTypes::Coins);
    EXPECT_EQ(earned, c.earned);
    // Fails if a level's gain is lost entirely to truncation.
    EXPECT_GT(earned, before) << "more than the level below";
    before = earned;
  }
}

// A piece burst makes one piece per coin up to 20 and has no minimum and no extra flight, unlike
// icons. For 45 each piece gets 2 and the last 2 + 5 = 7. Zero and negative amounts make no pieces
// and leave the balance alone.
TEST_F(CurrencyTest, PieceBurstsShowUpToTwentyPiecesAndCreditTheWholeAmount) {
  const struct {
    int64_t amount;
    bool isFake;
    Shares shares;  // one per piece
  } cases[] = {
      {25, false, Burst(19, 1, 6)},  // the remainder rides on the last piece
      {7, false, Burst(6, 1, 1)},   {1, false, Shares{1}}, {45, false, Burst(19, 2, 7)},
      {25, true, Burst(19, 0, 0)},  {0, false, Shares{}},  {-4, false, Shares{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << (c.isFake ? " fake" : ""));
    scene().UnloadLevel();
    counting.inner.DeleteAll();
    deltas.clear();
    CurrenciesHandler& h = LoadLevel();
    RecordChanges();
    const glm::vec3 at{1.0f, 2.0f, 30.0f};

    h.Spawn3DCurrency(c.amount, CurrencyTypes::Coins, at, c.isFake);
    // The reference follows the handler's own list, so the same pieces can be checked again after
    // landing.
    const auto& pieces = h.currencies[0].spawnedObjs.items();
    ASSERT_EQ(pieces.size(), c.shares.size());
    ASSERT_EQ(h.flightsInAir(), c.shares.size());
    for (const auto& p : pieces) {
      EXPECT_TRUE(p.value->object().activeSelf());
      EXPECT_EQ(p.value->transform().position(), at);
    }
    EXPECT_TRUE(h.icons.items().empty()) << "pieces tumble before they turn into icons";
    RunUntilLanded();
    EXPECT_EQ(Sorted(deltas), c.shares);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), c.isFake ? 0 : std::max<int64_t>(c.amount, 0));
    for (const auto& p : pieces) EXPECT_FALSE(p.value->object().activeSelf());
    // Each piece turns into exactly one icon on its way to the counter.
    EXPECT_EQ(h.icons.items().size(), c.shares.size());
  }
}

// The physics system is added before the level loads, and a few frames are enough to see the piece
// rise and spin.
TEST_F(CurrencyTest, PiecesBurstUpwardsAndTumbleUnderPhysics) {
  engine->AddSystem(std::make_unique<platform::BulletWorld>());
  CurrenciesHandler& h = LoadLevel();
  const glm::vec3 at{0.0f, 1.0f, 0.0f};
  // One piece: pieces burst from one point also push each other apart.
  h.Spawn3DCurrency(1, CurrencyTypes::Coins, at, false);
  RunFrames(3);
  for (const auto& p : h.currencies[0].spawnedObjs.items()) {
    EXPECT_GT(p.value->transform().position().y, at.y) << "the burst force lifts the piece";
    EXPECT_GT(glm::length(p.value->angularVelocity()), 0.0f) << "and the torque turns it";
  }
}

// The pause stops the game's time, not the money on its way: icons and pieces fly on real time.
TEST_F(CurrencyTest, CoinsFlyIntoTheCounterWhileTheGameIsPaused) {
  CurrenciesHandler& h = LoadLevel();
  engine->SetTimeScale(0.0f);
  const double paused = engine->clock().time();
  h.Spawn2DCurrency(5, CurrencyTypes::Coins, glm::vec3(0.0f), true, false);
  h.Spawn3DCurrency(3, CurrencyTypes::Coins, glm::vec3(0.0f), false);
  ASSERT_GT(h.flightsInAir(), 0u);
  RunUntilLanded();
  EXPECT_EQ(h.flightsInAir(), 0u);
  EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 8);
  EXPECT_EQ(engine->clock().time(), paused) << "no game time passed";
}

// The 21 icons and 20 pieces make 41 flights, and 75 frames stop the run between the first landing
// and the last.
TEST_F(CurrencyTest, CoinsInFlightWhenTheLevelUnloadsAreCreditedAtOnce) {
  CurrenciesHandler& h = LoadLevel(1.5f);
  h.Spawn2DCurrency(47, CurrencyTypes::Coins, glm::vec3(0.0f), true, false);
  h.Spawn3DCurrency(25, CurrencyTypes::Coins, glm::vec3(0.0f), false);
  RunFrames(75);
  ASSERT_GT(h.flightsInAir(), 0u);
  ASSERT_LT(h.flightsInAir(), 41u) << "some have landed, some are still flying";
  ASSERT_GT(h.GetAmount(CurrencyTypes::Coins), 0);

  // The handler dies with the level, so h must not be used from here on; the total is read from
  // the store.
  scene().UnloadLevel();
  // Each share counts as it would have on arrival, not multiplied again: trunc(1.5 × 47) for
  // the icons, trunc(1.5 × 25) for the pieces.
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 70 + 37);
  EXPECT_FALSE(CurrenciesHandler::Instance);
}

// The second LoadLevel destroys the first handler, so only the Ref may be asked about it
// afterwards.
TEST_F(CurrencyTest, ANewHandlerReplacesTheCurrentOneAndKeepsItsFlyingCoins) {
  CurrenciesHandler& first = LoadLevel();
  first.Spawn2DCurrency(10, CurrencyTypes::Coins, glm::vec3(0.0f), true, false);
  RunFrames(2);
  platform::Ref<CurrenciesHandler> old = &first;

  CurrenciesHandler& second = LoadLevel();
  EXPECT_FALSE(old) << "the earlier handler is destroyed";
  EXPECT_EQ(CurrenciesHandler::Instance.get(), &second);
  EXPECT_EQ(second.GetAmount(CurrencyTypes::Coins), 10)
      << "the old handler's flights were stored before the new one read the balance";
}

// Type 7 matches no currency of the level. Each call must return without starting a flight, and
// reading its amount gives 0.
TEST_F(CurrencyTest, AnUnknownCurrencyTypeIsLoggedAndChangesNothing) {
  CurrenciesHandler& h = LoadLevel();
  const auto unknown = static_cast<CurrencyTypes>(7);
  h.UpdateCurrency(5, unknown, false, false);
  h.Spawn2DCurrency(5, unknown, glm::vec3(0.0f), true, false);
  h.Spawn3DCurrency(5, unknown, glm::vec3(0.0f), false);
  EXPECT_EQ(h.GetAmount(unknown), 0);
  EXPECT_EQ(h.flightsInAir(), 0u);
  EXPECT_TRUE(
      platform::Log::CapturedContains(platform::Log::Level::Error, "no currency of type 7"));
}

}  // namespace
}  // namespace currency_tests
