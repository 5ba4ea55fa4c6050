// A pack purchase survives the game being killed right after it: a child process buys a pack
// with the SQLite store, reports that Purchase returned and is SIGKILLed during the reveal; the
// file then holds the new balance and the drawn cards with the pack counter.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cards_fixture.h"
#include "platform/sqlite/sqlite_store.h"
#include "progression/stored_state/serialized_list.h"
#include "support/child_guard.h"
#include "support/scratch_dir.h"

namespace cards_tests {
namespace {

namespace fs = std::filesystem;

constexpr int kPackSize = 7;

class CardsKillTest : public CardsTest {
 protected:
  // Child side: never returns.
  [[noreturn]] void BuyAndWait(const fs::path& file, int reportFd) {
    try {
      platform::SqliteStore sqlite(file);
      platform::SettingsStore::SetCurrent(&sqlite);
      CardsHandler& h = LoadLevel(R"("buyAmount1": 7, "buyPrice1": 300,)");
      h.Purchase(0);
      const char done = 1;
      if (write(reportFd, &done, 1) != 1) _exit(3);
      for (;;) RunFrames(1);  // the reveal runs until the kill
    } catch (...) {
      _exit(2);
    }
  }
};

TEST_F(CardsKillTest, CoinsAndCardsAreStoredWhenPurchaseReturns) {
  const testing_support::ScratchDir dir("cards_kill");
  const fs::path file = dir.path() / platform::SqliteStore::kFileName;
  {
    platform::SqliteStore sqlite(file);
    platform::SettingsStore::SetCurrent(&sqlite);
    SaveLoadManager::SetCurrency("Coins", 1000);
    platform::SettingsStore::SetCurrent(&store);
  }

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    BuyAndWait(file, fds[1]);
  }
  close(fds[1]);
  testing_support::ChildGuard guard{child};
  char done = 0;
  ASSERT_EQ(read(fds[0], &done, 1), 1) << "the child did not get through Purchase";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.pid = 0;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  platform::SqliteStore reopened(file);
  platform::SettingsStore::SetCurrent(&reopened);
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 700);
  Velka::Helpers::SerializedList<Card::SaveUnit> levels;
  levels.Load("TestCardLevels");
  ASSERT_EQ(levels.Count(), 10);
  int copies = 0;
  for (const auto& unit : levels.list) copies += unit.count;
  EXPECT_EQ(copies, kPackSize);
  EXPECT_EQ(SaveLoadManager::GetCardCounter("TestBoughtCards").count, kPackSize);
  platform::SettingsStore::SetCurrent(&store);
}

}  // namespace
}  // namespace cards_tests
