// Whole drawn frames of level 1 while the run is on (the character running and punching, nobody
// steering), through the GL renderer on the software device at a phone's 540 × 960 and at
// 1080 × 1920, against a drawn frame of an engine with no scene at the same size, in the same
// run. A frame counts until the device has finished drawing it. The figures the budget asks for
// are the frames-per-second counters of BM_Level1DrawnFrame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "autoplay/level_watcher.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/null/in_memory_store.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "support/times_reporter.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr long long kMostStartFrames = 600;
constexpr long long kSettleFrames = 30;

// One window, engine and level per screen size, kept for the whole run.
struct Bed {
  Bed(int width, int height) {
    platform::SettingsStore::SetCurrent(&store);
    platform::Random::Seed(1);
    window = std::make_unique<platform::SdlWindow>(
        platform::SdlWindow::Options{"bench", width, height, false});
    engine = std::make_unique<platform::Engine>(PUNCHLINE_BENCH_ASSETS_DIR);
    engine->SetScreenSize(width, height);
    app::WireEngine(*engine, {.renderer = app::RendererBackend::Gl});
  }
  ~Bed() {
    engine.reset();  // the renderer's GL objects go while the context is still there
    window.reset();
    platform::SettingsStore::SetCurrent(nullptr);
  }

  // Loads level 1 and taps it the way the level's own control does.
  bool Start() {
    const auto& list = engine->buildList();
    const auto it = std::find(list.begin(), list.end(), "scenes/level_1.json");
    if (it == list.end()) return false;
    engine->LoadSceneImmediate(static_cast<int>(it - list.begin()));
    watcher = autoplay::LevelWatcher();
    for (long long i = 0; i < kMostStartFrames; ++i) {
      if (watcher.phase() == autoplay::LevelWatcher::Phase::Running) return true;
      if (i == kSettleFrames) {
        if (LevelState* state = LevelState::GetInstance()) state->StartLevel();
      }
      Step();
    }
    return false;
  }

  void Step() {
    engine->Frame(kFrameSeconds);
    glFinish();
    window->Swap();
    watcher.Observe(*engine, ++frame);
  }

  platform::InMemoryStore store;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<platform::Engine> engine;
  autoplay::LevelWatcher watcher;
  long long frame = 0;
};

Bed& BedFor(int width, int height, bool level) {
  static std::map<std::tuple<int, int, bool>, std::unique_ptr<Bed>> beds;
  auto& b = beds[{width, height, level}];
  if (!b) b = std::make_unique<Bed>(width, height);
  return *b;
}

void Drawn(benchmark::State& state, bool level) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  Bed& bed = BedFor(width, height, level);
  bed.window->MakeCurrent();
  if (level && bed.watcher.phase() != autoplay::LevelWatcher::Phase::Running && !bed.Start()) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  long long restarts = 0;
  for (auto _ : state) {
    bed.Step();
    if (level && bed.watcher.phase() != autoplay::LevelWatcher::Phase::Running) {
      state.PauseTiming();
      ++restarts;
      const bool started = bed.Start();
      state.ResumeTiming();
      if (!started) {
        state.SkipWithError("level 1 did not start again");
        break;
      }
    }
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["restarts"] = static_cast<double>(restarts);
}

void BM_EmptyDrawnFrame(benchmark::State& state) { Drawn(state, false); }
void BM_Level1DrawnFrame(benchmark::State& state) { Drawn(state, true); }
BENCHMARK(BM_EmptyDrawnFrame)->Arg(540)->Arg(1080)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1DrawnFrame)->Arg(540)->Arg(1080)->UseRealTime()->Unit(benchmark::kMillisecond);

class Reporter : public bench_support::TimesReporter {
 public:
  void Print() const {
    PrintRatiosByArgument("Over the empty drawn frame at the same size (same run):",
                          "BM_Level1DrawnFrame", "BM_EmptyDrawnFrame", 36);
    // The rows are timed in milliseconds.
    for (const auto& [name, seconds] : times()) {
      if (name.rfind("BM_Level1DrawnFrame", 0) == 0 && seconds > 0) {
        std::printf("  %-36s %6.1f frames per second\n", name.c_str(), 1000.0 / seconds);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::Log::SetConsoleEnabled(false);
  app::RegisterAllTypes();
  Reporter reporter;
  const int code = bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.Print(); });
  return code;
}
