// Whole engine frames of real and generated levels, against an empty frame of an engine wired
// the same way, in the same run, with heap allocations per frame counted (operator new and
// Bullet's own allocator):
// - the tap-to-start screen of level 1, and levels 1 and 5 running with nobody steering (the tap
//   is the level's own call) or with the bot steering by drag events (its scan included);
// - levels built from level 5's sections repeated 1, 3 and 10 times along a longer track, so a
//   frame's cost can be set against how much the level holds;
// - a level holding only its base, track and finish, and the same with 100 fighters standing
//   dormant far ahead of the run;
// - the tap-to-start screen and level 1 running drawn by the GL renderer on SDL's offscreen
//   driver (Mesa's software device), the drawing finished inside the frame;
// - the headless start: an engine made and wired, the boot scene loaded and its first frame run
//   (measured once, first, while the process is cold: what start-up paints is painted there);
// - level 5 running in an engine that first played 100 levels with the bot (shop, cards and
//   popups included), on a fresh store again, so it plays the fresh row's run: what a long
//   session leaves behind, with the same game on both sides.
// When a run ends the level is reloaded and tapped again outside the timing and the counting.
// A frame allocates in steady state when the median frame of the row allocates: frames where
// something happens (a coin burst, a gate taken) may allocate; frames where nothing new happens
// may not. Every row but the bot's fails when its median frame allocates: it keeps its time, is
// listed after the ratios, and the program exits 1.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "app/play_session.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/level_watcher.h"
#include "levelflow/level_state.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/null/in_memory_store.h"
#include "platform/null/null_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr long long kMostStartFrames = 600;
constexpr float kSectionsPeriod = 215.0f;  // level 5's finish line: one copy of its sections
constexpr float kTrackPastFinish = 70.0f;  // the finish stretch's bags stand on the track
constexpr int kFighters = 100;
constexpr float kFightersFrom = 320.0f;  // beyond the finish stretch: never within reach
constexpr float kFightersDepth = 160.0f;
constexpr float kLaneHalfWidth = 2.5f;
constexpr int kWindowWidth = 540;  // the game's portrait window
constexpr int kWindowHeight = 960;
constexpr int kAgingLevels = 100;
constexpr long long kAgingFrames = kAgingLevels * 36000LL;  // a stuck bot ends the aging

// The assets folder copied to a scratch folder, with generated levels added to its build list.
class GeneratedAssets {
 public:
  GeneratedAssets() {
    std::string pattern = (fs::temp_directory_path() / "level_frame_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    root_ = pattern;
    fs::copy(PUNCHLINE_BENCH_ASSETS_DIR, root_, fs::copy_options::recursive);
    std::ifstream in(root_ / "scenes" / "level_5.json");
    level5_ = json::parse(in);
    std::ifstream list(root_ / "scenes" / "build.json");
    build_ = json::parse(list);
    for (int copies : {0, 1, 3, 10}) Add("sections_" + std::to_string(copies), Sections(copies));
    json dormant = Sections(0);
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth);
    std::uniform_real_distribution<float> z(kFightersFrom, kFightersFrom + kFightersDepth);
    for (int i = 0; i < kFighters; ++i) {
      const float ex = x(rng);
      const float ez = z(rng);
      dormant["objects"].push_back({{"prefab", "enemy"}, {"position", {ex, 0, ez}}});
    }
    Add("dormant_fighters", dormant);
    std::ofstream(root_ / "scenes" / "build.json") << build_.dump(1);
  }
  ~GeneratedAssets() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  // Level 5 with its sections laid `copies` times one after another (none: base, track and
  // finish alone), ids of every copy after the first renamed so references stay inside it.
  json Sections(int copies) const {
    json level = level5_;
    json& objects = level["objects"];
    const float finish = kSectionsPeriod * static_cast<float>(std::max(copies, 1));
    for (json& o : objects) {
      if (o.value("id", "") == "track") o["scale"] = {1, 1, finish + kTrackPastFinish};
      if (o.value("id", "") == "finish") o["position"] = {0, 0, finish};
      if (o.value("name", "") != "Sections") continue;
      const json one = o["children"];
      json all = json::array();
      for (int k = 0; k < copies; ++k) {
        for (json child : one) {
          if (k > 0) Rename(child, "_" + std::to_string(k));
          if (child.contains("position")) {
            child["position"][2] = child["position"][2].get<float>() + kSectionsPeriod * k;
          }
          all.push_back(child);
        }
      }
      o["children"] = all;
    }
    return level;
  }

  static void CollectIds(const json& j, std::set<std::string>& ids) {
    if (j.is_object()) {
      if (j.contains("id") && j["id"].is_string()) ids.insert(j["id"].get<std::string>());
      for (const auto& [key, value] : j.items()) CollectIds(value, ids);
    } else if (j.is_array()) {
      for (const json& v : j) CollectIds(v, ids);
    }
  }
  static void Rewrite(json& j, const std::set<std::string>& ids, const std::string& suffix) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (s.empty() || s[0] != '#') return;
      const size_t end = s.find_first_of("/@");
      const std::string id = s.substr(1, end == std::string::npos ? std::string::npos : end - 1);
      if (ids.count(id)) j = "#" + id + suffix + (end == std::string::npos ? "" : s.substr(end));
    } else if (j.is_object()) {
      for (auto& [key, value] : j.items()) {
        if (key == "id" && value.is_string() && ids.count(value.get<std::string>())) {
          value = value.get<std::string>() + suffix;
        } else {
          Rewrite(value, ids, suffix);
        }
      }
    } else if (j.is_array()) {
      for (json& v : j) Rewrite(v, ids, suffix);
    }
  }
  static void Rename(json& child, const std::string& suffix) {
    std::set<std::string> ids;
    CollectIds(child, ids);
    Rewrite(child, ids, suffix);
  }

  void Add(const std::string& name, const json& level) {
    std::ofstream(root_ / "scenes" / (name + ".json")) << level.dump(1);
    build_.push_back("scenes/" + name + ".json");
  }

  fs::path root_;
  json level5_;
  json build_;
};

const GeneratedAssets& Assets() {
  static const GeneratedAssets assets;
  return assets;
}

enum class Steering { None, Bot };

enum class Drawing { Null, Gl };

// Made before the engine when it draws with GL: the renderer needs the window's context.
std::unique_ptr<platform::SdlWindow> WindowFor(Drawing drawing) {
  if (drawing != Drawing::Gl) return nullptr;
  auto window = std::make_unique<platform::SdlWindow>(
      platform::SdlWindow::Options{"level_frame_bench", kWindowWidth, kWindowHeight, false});
  window->MakeCurrent();
  return window;
}

struct Level {
  explicit Level(Drawing drawing = Drawing::Null)
      : window(WindowFor(drawing)), engine(Assets().root()) {
    platform::SettingsStore::SetCurrent(&store);
    platform::Random::Seed(1);
    if (drawing == Drawing::Gl) {
      engine.SetScreenSize(kWindowWidth, kWindowHeight);
      app::WireEngine(engine, {.renderer = app::RendererBackend::Gl});
    } else {
      app::WireEngine(engine);
    }
  }
  ~Level() { platform::SettingsStore::SetCurrent(nullptr); }

  int Index(const std::string& scene) const {
    const auto& list = engine.buildList();
    const auto it = std::find(list.begin(), list.end(), "scenes/" + scene + ".json");
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }

  // Loads the level and plays up to the run (or, with `tap` false, to the settled tap-to-start
  // screen): the bot taps, or the tap is the level's own call.
  bool Start(const std::string& scene, Steering steering, bool tap = true) {
    const int index = Index(scene);
    if (index < 0) return false;
    // The level's interface goes to the stored level on its first frame: store this one.
    SaveLoadManager::SetLastPlayedLevel(index);
    engine.LoadSceneImmediate(index);
    watcher = autoplay::LevelWatcher();
    bot = steering == Steering::Bot ? std::make_unique<autoplay::AutoplayBot>(nullptr) : nullptr;
    for (long long i = 0; i < kMostStartFrames; ++i) {
      if (watcher.phase() == autoplay::LevelWatcher::Phase::Running) return true;
      if (!tap && i > autoplay::AutoplayBot::kSettleFrames * 4) {
        return watcher.phase() == autoplay::LevelWatcher::Phase::Waiting;
      }
      if (tap && !bot && i == autoplay::AutoplayBot::kSettleFrames) {
        if (LevelState* level = LevelState::GetInstance()) level->StartLevel();
      }
      Step();
    }
    return false;
  }

  void Step() {
    if (bot) bot->Tick(engine, watcher, frame, actions);
    engine.Frame(kFrameSeconds);
    if (window) {
      glFinish();  // the software device's drawing belongs to the frame
      window->Swap();
    }
    watcher.Observe(engine, ++frame);
    actions.clear();
  }

  std::unique_ptr<platform::SdlWindow> window;
  platform::InMemoryStore store;
  platform::Engine engine;
  autoplay::LevelWatcher watcher;
  std::unique_ptr<autoplay::AutoplayBot> bot;
  std::vector<autoplay::BotAction> actions;
  long long frame = 0;
};

// Allocations of each timed frame, for the median and the mean.
class FrameAllocations {
 public:
  void Begin() { before_ = bench_support::AllocationCount(); }
  void End() { counts_.push_back(bench_support::AllocationCount() - before_); }
  // Writes the counters; true when the median frame allocated.
  bool Report(benchmark::State& state) {
    if (counts_.empty()) return false;
    uint64_t total = 0;
    size_t allocating = 0;
    for (uint64_t c : counts_) {
      total += c;
      allocating += c > 0 ? 1 : 0;
    }
    std::nth_element(counts_.begin(), counts_.begin() + counts_.size() / 2, counts_.end());
    const uint64_t median = counts_[counts_.size() / 2];
    state.counters["allocs_median"] = static_cast<double>(median);
    state.counters["allocs_mean"] =
        static_cast<double>(total) / static_cast<double>(counts_.size());
    state.counters["alloc_frames_%"] =
        100.0 * static_cast<double>(allocating) / static_cast<double>(counts_.size());
    return median > 0;
  }

 private:
  uint64_t before_ = 0;
  std::vector<uint64_t> counts_;
};

// A row whose frames allocate keeps its time for the ratios; the program lists it and fails.
// Google Benchmark runs a row more than once (first to size it): the last run's verdict holds.
std::map<std::string, bool>& Verdicts() {
  static std::map<std::string, bool> verdicts;
  return verdicts;
}
void Fail(benchmark::State& state, const std::string& what) { state.SkipWithError(what.c_str()); }
void Judge(const std::string& row, bool allocated) { Verdicts()[row] = allocated; }

void BM_HeadlessFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    platform::InMemoryStore store;
    platform::SettingsStore::SetCurrent(&store);
    {
      platform::Engine engine(Assets().root());
      app::WireEngine(engine);
      engine.LoadSceneImmediate(0);
      engine.Frame(kFrameSeconds);
    }
    platform::SettingsStore::SetCurrent(nullptr);
  }
}

void BM_EmptyFrame(benchmark::State& state) {
  Level level;
  FrameAllocations allocs;
  for (auto _ : state) {
    allocs.Begin();
    level.engine.Frame(kFrameSeconds);
    allocs.End();
  }
  allocs.Report(state);
}

void TapToStart(benchmark::State& state, Drawing drawing) {
  Level level(drawing);
  if (!level.Start("level_1", Steering::None, false)) {
    Fail(state, "level 1 did not settle on its tap-to-start screen");
    return;
  }
  FrameAllocations allocs;
  for (auto _ : state) {
    allocs.Begin();
    level.Step();
    allocs.End();
  }
  if (const auto* gl = level.engine.GetSystem<platform::GlRenderer>()) {
    state.counters["draw_calls"] = static_cast<double>(gl->drawCalls());
  }
  if (const auto* null = level.engine.GetSystem<platform::NullRenderer>()) {
    // What the screen draws: interface quads, and those no one can see (alpha 0).
    const auto& quads = null->drawList().interface;
    state.counters["quads"] = static_cast<double>(quads.size());
    state.counters["clear_quads"] = static_cast<double>(
        std::count_if(quads.begin(), quads.end(), [](const platform::DrawList::UiQuad& q) {
          return std::all_of(q.colors.begin(), q.colors.end(),
                             [](const platform::Color& c) { return c.a <= 0.0f; });
        }));
  }
  if (level.watcher.phase() != autoplay::LevelWatcher::Phase::Waiting) {
    Fail(state, "the level left its tap-to-start screen");
  } else {
    Judge(drawing == Drawing::Gl ? "level 1 tap-to-start, GL" : "level 1 tap-to-start",
          allocs.Report(state));
  }
}
void BM_TapToStartFrame(benchmark::State& s) { TapToStart(s, Drawing::Null); }
void BM_GlTapToStartFrame(benchmark::State& s) { TapToStart(s, Drawing::Gl); }

// Runs frames of `scene` in `level`'s engine, starting it again whenever the run ends.
void MeasureRun(benchmark::State& state, Level& level, const std::string& scene, Steering steering,
                bool mustNotAllocate, Drawing drawing) {
  if (!level.Start(scene, steering)) {
    Fail(state, scene + " did not start");
    return;
  }
  long long restarts = 0;
  FrameAllocations allocs;
  for (auto _ : state) {
    allocs.Begin();
    level.Step();
    allocs.End();
    if (level.watcher.phase() != autoplay::LevelWatcher::Phase::Running) {
      state.PauseTiming();
      ++restarts;
      const bool started = level.Start(scene, steering);
      state.ResumeTiming();
      if (!started) {
        Fail(state, scene + " did not start again");
        return;
      }
    }
  }
  state.counters["restarts"] = static_cast<double>(restarts);
  if (const auto* gl = level.engine.GetSystem<platform::GlRenderer>()) {
    state.counters["draw_calls"] = static_cast<double>(gl->drawCalls());
  }
  state.counters["objects"] = static_cast<double>(level.engine.scene().objectCount());
  const bool allocated = allocs.Report(state);
  if (mustNotAllocate)
    Judge(scene + (drawing == Drawing::Gl ? " running, GL" : " running"), allocated);
}

void RunLevel(benchmark::State& state, const std::string& scene, Steering steering,
              bool mustNotAllocate, Drawing drawing = Drawing::Null) {
  Level level(drawing);
  MeasureRun(state, level, scene, steering, mustNotAllocate, drawing);
}

// Aged once for the process: Google Benchmark may call a row more than once.
Level* AgedLevel() {
  static std::unique_ptr<Level> aged;
  static std::unique_ptr<platform::InMemoryStore> played;
  if (aged) return aged.get();
  aged = std::make_unique<Level>();
  played = std::make_unique<platform::InMemoryStore>();
  platform::SettingsStore::SetCurrent(played.get());
  aged->engine.LoadSceneImmediate(0);
  app::PlaySession session(
      aged->engine, {.autoplay = true, .levels = kAgingLevels, .seed = 5},
      [](const std::string&) {}, [](const std::string&) {});
  session.Start();
  app::HeadlessRunner::Run(aged->engine, kAgingFrames, &session);
  const bool done = session.levelsEnded() >= kAgingLevels;
  std::fprintf(stderr, "aged: %d levels played\n", session.levelsEnded());
  // Back to the fresh store the other rows start from, and their random draws.
  platform::SettingsStore::SetCurrent(&aged->store);
  platform::Random::Seed(1);
  if (!done) aged.reset();
  return aged.get();
}

void BM_Level5AgedRunFrame(benchmark::State& state) {
  Level* level = AgedLevel();
  if (!level) {
    Fail(state, "the bot did not play the aging levels");
    return;
  }
  MeasureRun(state, *level, "level_5", Steering::None, true, Drawing::Null);
}

void BM_Level1RunFrame(benchmark::State& s) { RunLevel(s, "level_1", Steering::None, true); }
void BM_Level5RunFrame(benchmark::State& s) { RunLevel(s, "level_5", Steering::None, true); }
void BM_Level1BotFrame(benchmark::State& s) { RunLevel(s, "level_1", Steering::Bot, false); }
void BM_GlLevel1RunFrame(benchmark::State& s) {
  RunLevel(s, "level_1", Steering::None, true, Drawing::Gl);
}
void BM_Level5BotFrame(benchmark::State& s) { RunLevel(s, "level_5", Steering::Bot, false); }
void BM_SectionsRunFrame(benchmark::State& s) {
  RunLevel(s, "sections_" + std::to_string(s.range(0)), Steering::None, true);
}
void BM_EmptyLevelRunFrame(benchmark::State& s) { RunLevel(s, "sections_0", Steering::None, true); }
void BM_DormantFightersRunFrame(benchmark::State& s) {
  RunLevel(s, "dormant_fighters", Steering::None, true);
}

// First, while nothing has been drawn or painted in this process yet.
BENCHMARK(BM_HeadlessFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapToStartFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1BotFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5BotFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SectionsRunFrame)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyLevelRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DormantFightersRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlTapToStartFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlLevel1RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5AgedRunFrame)->Unit(benchmark::kMicrosecond);

class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    std::printf("\nSame run:\n");
    Ratio("level 1 bot over no bot", "BM_Level1BotFrame", "BM_Level1RunFrame", "1.3");
    Ratio("level 5 bot over no bot", "BM_Level5BotFrame", "BM_Level5RunFrame", "1.3");
    Ratio("3x sections over 1x", "BM_SectionsRunFrame/3", "BM_SectionsRunFrame/1", "");
    Ratio("10x sections over 1x", "BM_SectionsRunFrame/10", "BM_SectionsRunFrame/1", "2");
    Ratio("100 dormant fighters over the empty level", "BM_DormantFightersRunFrame",
          "BM_EmptyLevelRunFrame", "1.2");
    Ratio("tap-to-start over level 1 running", "BM_TapToStartFrame", "BM_Level1RunFrame", "");
    Ratio("GL: tap-to-start over level 1 running", "BM_GlTapToStartFrame", "BM_GlLevel1RunFrame",
          "1");
    Ratio("level 5 after 100 levels over level 5 fresh", "BM_Level5AgedRunFrame",
          "BM_Level5RunFrame", "1.05");
    const double first = Time("BM_HeadlessFirstFrame");
    // Its row is timed in milliseconds.
    if (first > 0) std::printf("  headless first frame: %.1f ms (at most 30)\n", first);
    for (const auto& [row, allocated] : Verdicts()) {
      if (allocated)
        std::printf("FAILED %s: the median frame allocated on the heap\n", row.c_str());
    }
  }

 private:
  double Time(const std::string& row) const {
    const auto it = times().find(row);
    return it == times().end() ? 0.0 : it->second;
  }
  void Ratio(const char* what, const std::string& row, const std::string& base,
             const char* most) const {
    const double r = Time(row), b = Time(base);
    if (r <= 0 || b <= 0) return;
    std::printf("  %-42s %.2fx%s%s%s\n", what, r / b, *most ? " (at most " : "", most,
                *most ? ")" : "");
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // the GL rows draw with no display
  platform::Log::SetConsoleEnabled(false);
  platform::BulletWorld::RouteAllocationsThroughNew();
  app::RegisterAllTypes();
  RatioReporter reporter;
  const int rc =
      bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
  bool failed = false;
  for (const auto& [row, allocated] : Verdicts()) failed = failed || allocated;
  return rc != 0 || failed ? 1 : 0;
}
