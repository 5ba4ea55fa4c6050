// Whole engine frames of a level-like scene built through app::WireEngine: 2,000 static
// colliders, 100 kinematic bodies moved every frame, 200 components with OnFrame (the 100 movers
// among them), 50 endless tweens and 20 routines. Reported against an empty frame of an engine
// wired the same way, in the same run, with heap allocations per frame counted (operator new and
// Bullet's own); a frame that allocates in steady state fails its row.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"
#include "tweens/async_effector.h"
#include "tweens/async_virtual.h"
#include "tweens/transform_extensions.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kStatics = 2000;
constexpr int kKinematic = 100;
constexpr int kOtherOnFrame = 100;  // with the 100 movers, 200 OnFrame components
constexpr int kTweens = 50;
constexpr int kRoutines = 20;
constexpr float kCollidersPerUnit = 4.0f;
constexpr float kLaneHalfWidth = 5.0f;
constexpr float kMoverSpeed = 2.0f;  // units per second, back and forth across the lane
constexpr int kWarmupFrames = 120;

// Moves its kinematic body across the lane every frame, as an enemy or a moving obstacle does.
class Mover : public platform::Component {
 public:
  void OnFrame() override {
    const float t = static_cast<float>(object().scene().engine().clock().time());
    glm::vec3 p = transform().position();
    p.x = kLaneHalfWidth * std::sin(t * kMoverSpeed + phase);
    transform().SetPosition(p);
  }
  float phase = 0;
};

// Per-frame game work that touches no engine service: a counter and a little arithmetic.
class Ticker : public platform::Component {
 public:
  void OnFrame() override {
    ++frames;
    value = value * 0.99f + 0.01f * static_cast<float>(frames % 7);
  }
  long long frames = 0;
  float value = 0;
};

// Owns a routine that waits a frame, then a short while, for ever.
class Pulse : public platform::Component {
 public:
  void Start() { StartRoutine(Beat()); }
  platform::Routine Beat() {
    for (;;) {
      co_await platform::NextFrame();
      ++beats;
      co_await platform::Seconds(0.05f);
    }
  }
  long long beats = 0;
};

struct Level {
  explicit Level(bool populated) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    app::WireEngine(engine);
    world = engine.GetSystem<platform::BulletWorld>();
    engine.Frame(kFrameSeconds);  // the clock has a frame time before tweens start
    if (!populated) return;
    platform::Scene& scene = engine.scene();
    std::mt19937 rng(4321);
    const float length = kStatics / kCollidersPerUnit;
    std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth), y(0.3f, 2.0f),
        z(0.0f, length), phase(0.0f, 6.28f);
    for (int i = 0; i < kStatics; ++i) {
      platform::SceneObject& o = scene.CreateObject("static");
      o.transform().SetPosition({x(rng), y(rng), z(rng)});
      if (i % 2 == 0) {
        o.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
      } else {
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.6f));
      }
    }
    for (int i = 0; i < kKinematic; ++i) {
      platform::SceneObject& o = scene.CreateObject("mover");
      o.transform().SetPosition({0, 1, length * (static_cast<float>(i) + 0.5f) / kKinematic});
      o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.8f));
      o.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
      o.AddComponent<Mover>().phase = phase(rng);
    }
    for (int i = 0; i < kOtherOnFrame; ++i) scene.CreateObject("ticker").AddComponent<Ticker>();
    const AsyncOperands::AsyncEffector endless(AsyncOperands::LerpCurves::OutSine, 0, -1);
    for (int i = 0; i < kTweens; ++i) {
      platform::SceneObject& o = scene.CreateObject("tweened");
      AsyncOperands::TransformExtensions::AsyncMove(o.transform(), {1, 2, 3}, 1.5f, endless);
    }
    for (int i = 0; i < kRoutines; ++i) scene.CreateObject("pulse").AddComponent<Pulse>().Start();
  }
  ~Level() { AsyncOperands::AsyncVirtual::KillAllAsyncs(); }

  platform::Engine engine;
  platform::BulletWorld* world = nullptr;
};

void RunFrames(benchmark::State& state, bool populated) {
  Level level(populated);
  for (int i = 0; i < kWarmupFrames; ++i) level.engine.Frame(kFrameSeconds);
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) level.engine.Frame(kFrameSeconds);
  const uint64_t allocs = bench_support::AllocationCount() - before;
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  if (level.world) state.counters["colliders"] = level.world->colliderCount();
  if (allocs != 0) state.SkipWithError("a steady frame allocated on the heap");
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_LevelFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Prints the level frame's time over the empty frame's.
class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatio() const {
    const auto empty = times().find("BM_EmptyFrame");
    const auto level = times().find("BM_LevelFrame");
    if (empty == times().end() || level == times().end() || empty->second <= 0) return;
    std::printf("\nLevel frame over empty frame (same run): %.1fx\n",
                level->second / empty->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  platform::BulletWorld::RouteAllocationsThroughNew();
  app::RegisterAllTypes();
  platform::TypeRegistry& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<Mover>("FrameBenchMover");
  registry.RegisterComponent<Ticker>("FrameBenchTicker");
  registry.RegisterComponent<Pulse>("FrameBenchPulse");
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatio(); });
}
