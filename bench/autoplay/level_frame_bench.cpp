// Whole engine frames of level 1 while the run is on: the character running, punching and
// sensing, with the bot steering by drag events (its scan and choice included) or with nobody
// steering, against an empty frame of an engine wired the same way, in the same run. When the
// run ends the level is reloaded and tapped again outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/level_watcher.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "support/times_reporter.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr long long kMostStartFrames = 600;

enum class Steering { None, Bot };

struct Level {
  Level() : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    platform::SettingsStore::SetCurrent(&store);
    platform::Random::Seed(1);
    app::WireEngine(engine);
  }
  ~Level() { platform::SettingsStore::SetCurrent(nullptr); }

  int LevelOne() const {
    const auto& list = engine.buildList();
    const auto it = std::find(list.begin(), list.end(), "scenes/level_1.json");
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }

  // Loads level 1 and plays up to the run: the bot taps, or the tap is the level's own call.
  bool Start(Steering steering) {
    const int index = LevelOne();
    if (index < 0) return false;
    engine.LoadSceneImmediate(index);
    watcher = autoplay::LevelWatcher();
    bot = steering == Steering::Bot ? std::make_unique<autoplay::AutoplayBot>(nullptr) : nullptr;
    for (long long i = 0; i < kMostStartFrames; ++i) {
      if (watcher.phase() == autoplay::LevelWatcher::Phase::Running) return true;
      if (!bot && i == autoplay::AutoplayBot::kSettleFrames) {
        if (LevelState* level = LevelState::GetInstance()) level->StartLevel();
      }
      Step();
    }
    return false;
  }

  void Step() {
    if (bot) bot->Tick(engine, watcher, frame, actions);
    engine.Frame(kFrameSeconds);
    watcher.Observe(engine, ++frame);
    actions.clear();
  }

  platform::InMemoryStore store;
  platform::Engine engine;
  autoplay::LevelWatcher watcher;
  std::unique_ptr<autoplay::AutoplayBot> bot;
  std::vector<autoplay::BotAction> actions;
  long long frame = 0;
};

void BM_EmptyFrame(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.engine.Frame(kFrameSeconds);
}

void RunLevel(benchmark::State& state, Steering steering) {
  Level level;
  if (!level.Start(steering)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  long long restarts = 0;
  for (auto _ : state) {
    level.Step();
    if (level.watcher.phase() != autoplay::LevelWatcher::Phase::Running) {
      state.PauseTiming();
      ++restarts;
      const bool started = level.Start(steering);
      state.ResumeTiming();
      if (!started) {
        state.SkipWithError("level 1 did not start again");
        break;
      }
    }
  }
  state.counters["restarts"] = static_cast<double>(restarts);
}

void BM_Level1RunFrame(benchmark::State& state) { RunLevel(state, Steering::None); }
void BM_Level1BotFrame(benchmark::State& state) { RunLevel(state, Steering::Bot); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1BotFrame)->Unit(benchmark::kMicrosecond);

class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    const auto empty = times().find("BM_EmptyFrame");
    if (empty == times().end() || empty->second <= 0) return;
    std::printf("\nOver the empty frame (same run):\n");
    for (const char* row : {"BM_Level1RunFrame", "BM_Level1BotFrame"}) {
      const auto it = times().find(row);
      if (it != times().end()) std::printf("  %-20s %.1fx\n", row, it->second / empty->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  app::RegisterAllTypes();
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
