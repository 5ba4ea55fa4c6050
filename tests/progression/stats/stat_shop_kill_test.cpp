// A purchase is never lost: a game SIGKILLed right after a purchase returns has stored the new
// balance, the new stat level and the next price. Each round a child process opens the SQLite
// store, loads the shop, buys one level, reports down a pipe and waits to be killed; the parent
// then reopens the file and reads what the purchase left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/engine_wiring.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/sqlite/sqlite_store.h"
#include "progression/stored_state/save_load_manager.h"
#include "stat_shop_fixture.h"
#include "support/child_guard.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;

constexpr int64_t kStartCoins = 1000;
constexpr int kStartPrice = 100;
constexpr int kOffset = 25;

// Child side: never returns. Buys one Power level, reports, then waits for the kill.
[[noreturn]] void BuyOnceThenWait(const fs::path& file, int reportFd) {
  try {
    platform::Log::SetConsoleEnabled(false);
    SqliteStore store(file);
    platform::SettingsStore::SetCurrent(&store);
    platform::Engine engine(testing_support::AssetsDir());
    app::WireEngine(engine, {.physics = false});
    stat_shop_tests::PutTable(engine);
    const stat_shop_tests::Shop shop = stat_shop_tests::LoadShop(
        engine.scene(), {R"("statType": "Power", "price": 100, "offset": 25)"});
    engine.Frame(testing_support::kFrameSeconds);
    shop.view(0).Buy();
    const char bought = 1;
    if (write(reportFd, &bought, 1) != 1) _exit(3);
    for (;;) pause();
  } catch (...) {
    _exit(2);
  }
}

TEST(StatShopKillTest, AKillRightAfterAPurchaseKeepsBalanceLevelAndPrice) {
  const testing_support::ScratchDir dir("stat_shop_kill");
  const fs::path file = dir.path() / SqliteStore::kFileName;
  {
    SqliteStore store(file);
    platform::SettingsStore::SetCurrent(&store);
    SaveLoadManager::SetCurrency("Coins", kStartCoins);
    platform::SettingsStore::SetCurrent(nullptr);
  }

  int64_t spent = 0;
  for (int round = 1; round <= 3; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      BuyOnceThenWait(file, fds[1]);
    }
    close(fds[1]);
    testing_support::ChildGuard guard{child};
    char bought = 0;
    ASSERT_EQ(read(fds[0], &bought, 1), 1) << "the child ended before buying, round " << round;
    close(fds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    spent += kStartPrice + kOffset * (round - 1);
    SqliteStore reopened(file);
    platform::SettingsStore::SetCurrent(&reopened);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), kStartCoins - spent) << "round " << round;
    EXPECT_EQ(SaveLoadManager::GetStat("Power"), round) << "round " << round;
    EXPECT_EQ(reopened.GetInt("StatPricePunch", -1), kStartPrice + kOffset * round)
        << "round " << round;
    platform::SettingsStore::SetCurrent(nullptr);
  }
}

}  // namespace
