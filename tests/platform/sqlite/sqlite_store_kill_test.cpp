// A game killed while saving keeps every write that had returned. A child process writes keys
// in a loop and reports each finished SetInt down a pipe; it is SIGKILLed mid-loop, then the
// file must open (integrity checked on open) and hold every reported key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/sqlite/sqlite_store.h"
#include "support/child_guard.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Key(int32_t i) { return "key" + std::to_string(i); }

// Child side: never returns; writes from `first` on until killed.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int32_t first, int reportFd) {
  try {
    SqliteStore store(file);
    for (int32_t i = first;; ++i) {
      store.SetInt(Key(i), i);
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
}

TEST(SqliteStoreKillTest, EveryReportedWriteSurvivesSigkill) {
  const testing_support::ScratchDir dir("sqlite_kill");
  const fs::path file = dir.path() / SqliteStore::kFileName;
  std::mt19937 pick(11);

  int32_t reported = 0;  // keys [0, reported) were reported written
  for (int round = 0; round < 4; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file, reported, fds[1]);
    }
    close(fds[1]);
    testing_support::ChildGuard guard{child};

    // Let it get well into the loop (a different depth each round), then kill it.
    const int32_t killAfter = reported + 100 + static_cast<int32_t>(pick() % 400);
    int32_t value = 0;
    bool killed = false;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      ASSERT_EQ(value, reported) << "reports out of order";
      ++reported;
      if (!killed && reported >= killAfter) {
        ASSERT_EQ(kill(child, SIGKILL), 0);
        killed = true;  // reports already in the pipe still count
      }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended on its own, status " << status;

    SqliteStore reopened(file);
    for (int32_t i = 0; i < reported; ++i) {
      ASSERT_EQ(reopened.GetInt(Key(i), -1), i)
          << "lost reported write " << i << " in round " << round;
    }
  }
}

}  // namespace
}  // namespace platform
