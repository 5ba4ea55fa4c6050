// Whole engine frames of a track with 100 authored enemies on Bullet: awake (the character stands
// past them, so every enemy walks, sways and casts its whole sight fan, and sees nothing) and
// dormant (the character far behind them: they only stand and animate). Reported against an empty
// frame of an engine wired the same way, in the same run, with heap allocations per frame counted
// (operator new and Bullet's own); a frame that allocates in steady state fails its row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"
#include "targets/enemy_behaviour.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kEnemies = 100;
constexpr float kTrackLength = 200.0f;
constexpr float kLaneHalfWidth = 2.5f;
constexpr int kWarmupFrames = 120;

// The character as the enemies see it, standing where the level puts it.
class BenchCharacter : public platform::Component, public IRunCharacter {
 public:
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return &Component::transform(); }
  platform::Collider* Collider() const override { return nullptr; }
  bool IsDead() const override { return false; }
  float hp() const override { return 0; }
  void TakeDamage(float, glm::vec3) override { ++hits; }
  void OnPlayerTouched() override {}
  void OnStatChanges(bool) override {}
  long long hits = 0;
};

enum class Track { Empty, Awake, Dormant };

std::string LevelText(Track track) {
  // Past every enemy (awake: they count it as near) or far before them (dormant).
  const float characterZ = track == Track::Awake ? kTrackLength + 50.0f : -1000.0f;
  std::string text = R"({"objects": [{"id": "character", "name": "Character", "layer": "player",
      "position": [0, 0, )" +
                     std::to_string(characterZ) +
                     R"(], "components": [{"type": "BenchCharacter"}]})";
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth), z(0.0f, kTrackLength);
  for (int i = 0; i < kEnemies; ++i) {
    const float ex = x(rng);
    const float ez = z(rng);
    text += R"(, {"prefab": "enemy", "position": [)" + std::to_string(ex) + ", 0, " +
            std::to_string(ez) + "]}";
  }
  return text + "]}";
}

struct Level {
  explicit Level(Track track) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    app::WireEngine(engine);
    engine.Frame(kFrameSeconds);
    if (track == Track::Empty) return;
    platform::SceneLoader(engine.scene()).LoadSceneText(LevelText(track), "enemy_frame_bench.json");
  }
  platform::Engine engine;
};

void RunFrames(benchmark::State& state, Track track) {
  Level level(track);
  for (int i = 0; i < kWarmupFrames; ++i) level.engine.Frame(kFrameSeconds);
  std::vector<EnemyBehaviour*> enemies;
  level.engine.scene().FindObjectsOfType(enemies);
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) level.engine.Frame(kFrameSeconds);
  const uint64_t allocs = bench_support::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
  // An awake enemy has swayed: its phase moved.
  size_t awake = 0;
  for (const EnemyBehaviour* e : enemies) awake += e->moveTimer != 0.0f ? 1 : 0;
  state.counters["enemies"] = static_cast<double>(enemies.size());
  state.counters["awake"] = static_cast<double>(awake);
  if (track != Track::Empty && enemies.size() != static_cast<size_t>(kEnemies)) {
    state.SkipWithError("the track should hold every enemy");
  }
  if (awake != (track == Track::Awake ? enemies.size() : 0)) {
    state.SkipWithError("the enemies should all be awake on the awake track and none elsewhere");
  }
  if (allocs != 0) state.SkipWithError("a steady frame allocated on the heap");
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, Track::Empty); }
void BM_DormantEnemiesFrame(benchmark::State& state) { RunFrames(state, Track::Dormant); }
void BM_AwakeEnemiesFrame(benchmark::State& state) { RunFrames(state, Track::Awake); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DormantEnemiesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AwakeEnemiesFrame)->Unit(benchmark::kMicrosecond);

// Prints each enemy row over the empty frame, and the awake row over the dormant one.
class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    const double empty = Time("BM_EmptyFrame");
    const double dormant = Time("BM_DormantEnemiesFrame");
    const double awake = Time("BM_AwakeEnemiesFrame");
    std::printf("\nSame run, 100 enemies:\n");
    if (empty > 0 && dormant > 0)
      std::printf("  dormant over empty frame: %.1fx\n", dormant / empty);
    if (empty > 0 && awake > 0) std::printf("  awake over empty frame:   %.1fx\n", awake / empty);
    if (dormant > 0 && awake > 0)
      std::printf("  awake over dormant frame: %.2fx\n", awake / dormant);
  }

 private:
  double Time(const std::string& row) const {
    const auto it = times().find(row);
    return it == times().end() ? 0.0 : it->second;
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  platform::BulletWorld::RouteAllocationsThroughNew();
  app::RegisterAllTypes();
  platform::TypeRegistry::Get().RegisterComponent<BenchCharacter>("BenchCharacter");
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
