// The player's physics-step checks (touches, gates, obstacles, the finish line, pickups) with
// N targets on the track ahead, one of them in the touch sphere and a punch under way, against
// a baseline of the same five physics queries made directly, in the same run. Heap allocations
// (operator new, and Bullet's through it) are counted over the timed loop; a row fails when
// the checks make any.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/log.h"
#include "run/player_behaviour.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kBlockLayer = 10;

// A target that only counts its touches, so the row measures the player's side alone.
class BenchTarget : public platform::Component, public IDamagable {
 public:
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return &Component::transform(); }
  platform::Collider* Collider() const override { return GetComponent<platform::Collider>(); }
  bool IsDead() const override { return false; }
  float hp() const override { return 0; }
  void TakeDamage(float, glm::vec3) override {}
  void OnPlayerTouched() override { ++touches; }
  long long touches = 0;
};

struct World {
  explicit World(int targets) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    app::WireEngine(engine, {.physics = true});
    platform::TypeRegistry::Get().RegisterComponent<BenchTarget>("BenchTarget");
    platform::SceneLoader(engine.scene())
        .LoadSceneText(R"({"objects": [
          {"id": "flow", "name": "Flow", "components": [{"type": "LevelState"}]},
          {"id": "stats", "name": "Stats",
           "components": [{"type": "StatsHandler", "fields": {"statsDB": "stats"}}]},
          {"id": "runner", "name": "Runner", "layer": "player",
           "components": [{"type": "MovementHandler", "fields": {"player": "#character"}}],
           "children": [{"prefab": "player_character", "id": "character", "name": "Character",
                         "layer": "player"}]}]})",
                       "player_tick_bench.json");
    // Targets every metre ahead from inside the touch sphere, in a scattered order.
    for (int i = 0; i < targets; ++i) {
      const int slot = (i * 7919) % targets;
      platform::SceneObject& o = engine.scene().CreateObject("Target");
      o.SetLayer(kBlockLayer);
      o.transform().SetPosition({0.0f, 1.0f, 0.3f + static_cast<float>(slot)});
      o.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
      o.AddComponent<BenchTarget>();
    }
    engine.Frame(kFrameSeconds);
    LevelState::GetInstance()->StartLevel();
    player = PlayerBehaviour::instance.get();
    player->isAttacking = true;  // a punch under way: the checks start none
    player->OnPhysicsStep();     // warm the query caches
    for (BenchTarget* t : Targets()) touched += t->touches;
  }
  std::vector<BenchTarget*> Targets() {
    std::vector<BenchTarget*> all;
    engine.scene().FindObjectsOfType(all);
    return all;
  }
  long long touched = 0;  // touches of the warm-up step
  platform::Engine engine;
  PlayerBehaviour* player = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError("the physics-step checks allocated on the heap");
}

// The player's five checks, as its physics-step hook runs them.
void BM_PlayerChecks(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  if (world.touched != 1) state.SkipWithError("the touch sphere should hold one target");
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.player->OnPhysicsStep();
  Report(state, bench_support::AllocationCount() - before);
}
BENCHMARK(BM_PlayerChecks)->Arg(10)->Arg(1000)->Arg(10000);

// Baseline: the same five queries at the same place with the same masks, nothing else.
void BM_RawQueries(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  PlayerBehaviour& p = *world.player;
  std::array<platform::Collider*, PlayerBehaviour::kBufferSize> buffer{};
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    const glm::vec3 c = p.checkPos->position();
    using platform::Physics;
    benchmark::DoNotOptimize(
        Physics::OverlapSphereNonAlloc(c, p.obstacleRange, buffer, p.damageableLayer.bits));
    benchmark::DoNotOptimize(
        Physics::OverlapSphereNonAlloc(c, p.obstacleRange, buffer, p.doorLayer.bits));
    benchmark::DoNotOptimize(Physics::CheckSphere(c, p.obstacleRange, p.obstacleLayer.bits));
    benchmark::DoNotOptimize(Physics::CheckSphere(c, p.obstacleRange, p.finishLayer.bits));
    benchmark::DoNotOptimize(
        Physics::OverlapSphereNonAlloc(c, p.collectableRange, buffer, p.collectableLayer.bits));
  }
  Report(state, bench_support::AllocationCount() - before);
}
BENCHMARK(BM_RawQueries)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  bench_support::TimesReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] {
    reporter.PrintRatiosByArgument(
        "Player checks relative to the raw queries (same run, same target count):",
        "BM_PlayerChecks", "BM_RawQueries", 22);
  });
}
