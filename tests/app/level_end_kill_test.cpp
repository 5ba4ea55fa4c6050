// Moving on to the next level survives a kill at any moment of it: a child process plays from
// the stored level with the program's stores (the SQLite file behind the retrying store), asks
// for the next level, runs some frames and is SIGKILLed; the file then holds the shown level
// and the build index either both from before or both from after the move, never one of each.
// Kills land before the request, right after it, through the real-time wait and after the
// load. PUNCHLINE_LEVEL_END_KILLS sets how many (the default is the test command's count).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "levelflow/in_game_ui.h"
#include "levelflow/level_sequence.h"
#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store/retrying_store.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/child_guard.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultKills = 20;
// Frames the child runs after asking for the next level before it is killed: -3..-1 kill it
// before the request, 0 right after it, and the real-time wait of half a second is 30 frames.
constexpr int kFirstOffset = -3;
constexpr int kLastOffset = 40;

struct Stored {
  int fake = 1;
  int last = 1;
  bool operator==(const Stored&) const = default;
};

Stored Read(const fs::path& file) {
  platform::SqliteStore sqlite(file);
  platform::SettingsStore::SetCurrent(&sqlite);
  const Stored s{SaveLoadManager::GetFakeLevel(), SaveLoadManager::GetLastPlayedLevel()};
  platform::SettingsStore::SetCurrent(nullptr);
  return s;
}

// Child side: never returns. Reports the level's levelCountOfGame once the frames ran.
[[noreturn]] void PlayAndWait(const fs::path& file, int offset, int reportFd) {
  try {
    platform::SqliteStore sqlite(file);
    platform::RetryingStore store(sqlite);
    platform::SettingsStore::SetCurrent(&store);
    platform::Engine engine(testing_support::AssetsDir());
    app::WireEngine(engine, {});
    engine.LoadSceneImmediate(SaveLoadManager::GetLastPlayedLevel());
    const auto frame = [&engine] { engine.Frame(app::HeadlessRunner::kFrameSeconds); };
    frame();
    InGameUI* ui = InGameUI::instance.get();
    if (!ui) _exit(4);
    const int levelCount = ui->levelCountOfGame;
    if (offset < 0) {
      for (int i = 0; i < -offset; ++i) frame();
    } else {
      ui->LoadNextLevel();
      for (int i = 0; i < offset; ++i) frame();
    }
    if (write(reportFd, &levelCount, sizeof levelCount) != sizeof levelCount) _exit(3);
    for (;;) pause();
  } catch (...) {
    _exit(2);
  }
}

int KillCount() {
  const char* text = std::getenv("PUNCHLINE_LEVEL_END_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : kDefaultKills;
}

class LevelEndKillTest : public testing_support::EngineFixture {};

TEST_F(LevelEndKillTest, TheShownLevelAndTheLevelToOpenAlwaysAgree) {
  const testing_support::ScratchDir dir("level_end_kill");
  const fs::path file = dir.path() / platform::SqliteStore::kFileName;
  std::mt19937 pick(21);
  std::uniform_int_distribution<int> offsets(kFirstOffset, kLastOffset);
  const int kills = KillCount();
  int moves = 0;
  Stored before;
  for (int k = 0; k < kills; ++k) {
    const int offset = offsets(pick);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayAndWait(file, offset, fds[1]);
    }
    close(fds[1]);
    testing_support::ChildGuard guard{child};
    int levelCount = 0;
    ASSERT_EQ(read(fds[0], &levelCount, sizeof levelCount), static_cast<ssize_t>(sizeof levelCount))
        << "kill " << k << ": the child did not run its frames";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const Stored after = Read(file);
    const Stored moved{before.fake + 1, LevelSequence::NextIndex(before.last, levelCount)};
    ASSERT_TRUE(after == before || after == moved)
        << "kill " << k << ", " << offset << " frames after asking for the next level: shown "
        << "level " << after.fake << " with build index " << after.last << "; before it was "
        << before.fake << " with " << before.last;
    if (offset >= 0) {
      EXPECT_EQ(after, moved) << "kill " << k << ": the move was asked for";
    }
    if (after == moved) ++moves;
    before = after;
  }
  platform::SettingsStore::SetCurrent(&store);
  std::printf("%d kills, %d moves on, last at shown level %d (build index %d)\n", kills, moves,
              before.fake, before.last);
}

}  // namespace
