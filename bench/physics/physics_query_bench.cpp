// Physics queries in a level-like lane of colliders: overlap sphere and sphere cast into 5-slot
// buffers (each against a brute-force scan measured in the same run), a raycast and the sight
// fan, at 200, 2,000 and 20,000 colliders, with heap allocations counted per query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#ifdef PUNCHLINE_BENCH_SIGHT
#include "helpers/physics_extensions.h"
#endif

// Counters of each query row:
//   allocs_per_query  heap allocations per query, Bullet's own included (must be 0);
//   brute_ns          one brute-force scan of every collider for the same question;
//   brute_over_query  how many times cheaper the query is than that scan;
//   growth_from_200   query cost relative to the 200-collider level (the scan grows ~100x).
// BM_SyncTransforms is what every query pays first to bring the world up to date when nothing
// moved: it asks the transform feed and finds it empty, so its cost does not grow with the level.

namespace {

using platform::Collider;
using platform::Physics;
using platform::RaycastHit;
using Clock = std::chrono::steady_clock;

constexpr int kSlots = 5;
constexpr float kCollidersPerUnit = 4.0f;
constexpr float kLaneHalfWidth = 5.0f;
constexpr float kQueryRadius = 1.5f;  // the player's touch sphere, roughly
constexpr float kCastRadius = 0.5f;
constexpr float kCastLength = 10.0f;
constexpr size_t kProbeCount = 1024;

// A lane of static spheres and boxes, built once per size. They are created in track order, as
// a level file lists them: the order that makes the worst search tree when inserted one by one.
struct Level {
  explicit Level(int count) : n(count) {
    engine = std::make_unique<platform::Engine>(PUNCHLINE_BENCH_ASSETS_DIR);
    world = &engine->AddSystem(std::make_unique<platform::BulletWorld>());
    std::mt19937 rng(1234);
    const float length = static_cast<float>(n) / kCollidersPerUnit;
    std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth), y(0.0f, 2.0f),
        z(0.0f, length);
    std::vector<glm::vec3> places;
    for (int i = 0; i < n; ++i) places.emplace_back(x(rng), y(rng), z(rng));
    std::sort(places.begin(), places.end(), [](glm::vec3 a, glm::vec3 b) { return a.z < b.z; });
    for (int i = 0; i < n; ++i) {
      platform::SceneObject& o = engine->scene().CreateObject("c");
      const glm::vec3 p = places[static_cast<size_t>(i)];
      o.transform().SetPosition(p);
      o.SetLayer(i % 4);
      if (i % 2 == 0) {
        o.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
        bounds.emplace_back(p, 0.3f);
      } else {
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.6f));
        bounds.emplace_back(p, 0.3f * std::sqrt(3.0f));  // bounding sphere
      }
    }
    for (size_t i = 0; i < kProbeCount; ++i) probes.emplace_back(x(rng), y(rng), z(rng));
    Physics::SyncTransforms();
  }

  int n;
  std::unique_ptr<platform::Engine> engine;
  platform::BulletWorld* world = nullptr;
  std::vector<glm::vec4> bounds;  // centre and radius, for the brute-force scans
  std::vector<glm::vec3> probes;
};

Level& LevelOf(int n) {
  static std::unique_ptr<Level> level;
  if (!level || level->n != n) {
    level.reset();  // one engine at a time
    level = std::make_unique<Level>(n);
  }
  return *level;
}

// The brute-force answers: test every collider's bounding sphere.
int BruteOverlap(const Level& l, glm::vec3 c, float r, std::array<int, kSlots>& out) {
  int count = 0;
  for (size_t i = 0; i < l.bounds.size() && count < kSlots; ++i) {
    const glm::vec4 b = l.bounds[i];
    const glm::vec3 d = glm::vec3(b) - c;
    if (glm::dot(d, d) <= (r + b.w) * (r + b.w))
      out[static_cast<size_t>(count++)] = static_cast<int>(i);
  }
  return count;
}

int BruteSweep(const Level& l, glm::vec3 from, std::array<float, kSlots>& nearest) {
  int count = 0;
  for (const glm::vec4& b : l.bounds) {
    const glm::vec3 d = glm::vec3(b) - from;
    const float along = std::clamp(d.z, 0.0f, kCastLength);  // the sweep runs along +z
    const glm::vec3 off = d - glm::vec3(0, 0, along);
    const float reach = kCastRadius + b.w;
    if (glm::dot(off, off) > reach * reach) continue;
    // Keep the nearest few, as the real sweep does.
    int at = std::min(count, kSlots - 1);
    if (count == kSlots && nearest[kSlots - 1] <= along) continue;
    while (at > 0 && nearest[static_cast<size_t>(at - 1)] > along) {
      nearest[static_cast<size_t>(at)] = nearest[static_cast<size_t>(at - 1)];
      --at;
    }
    nearest[static_cast<size_t>(at)] = along;
    count = std::min(count + 1, kSlots);
  }
  return count;
}

template <class Scan>
double NanosPerScan(const Level& l, Scan scan) {
  const int reps = std::max(20, 400000 / l.n);
  const auto t0 = Clock::now();
  for (int i = 0; i < reps; ++i)
    benchmark::DoNotOptimize(scan(l.probes[static_cast<size_t>(i) % kProbeCount]));
  const auto t1 = Clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
}

// Runs `query` under the benchmark loop and sets the shared counters.
template <class Query>
void RunQuery(benchmark::State& state, const char* name, Query query, double bruteNs) {
  static std::map<std::string, double> nsAt200;
  Level& l = LevelOf(static_cast<int>(state.range(0)));
  // No warm-up query: the query world sizes Bullet's reusable lists when it is made, so even
  // the first query is counted.
  uint64_t hits = 0;
  size_t i = 0;
  const uint64_t allocs0 = bench_support::AllocationCount();
  const auto t0 = Clock::now();
  for (auto _ : state) hits += static_cast<uint64_t>(query(l.probes[i++ % kProbeCount]));
  const auto t1 = Clock::now();
  const uint64_t allocs = bench_support::AllocationCount() - allocs0;
  const double iterations = static_cast<double>(state.iterations());
  const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / iterations;
  if (l.n == 200) nsAt200[name] = ns;
  state.counters["allocs_per_query"] = static_cast<double>(allocs) / iterations;
  if (allocs != 0) state.SkipWithError("a query allocated on the heap");
  state.counters["hits_per_query"] = static_cast<double>(hits) / iterations;
  if (bruteNs > 0) {
    state.counters["brute_ns"] = bruteNs;
    state.counters["brute_over_query"] = bruteNs / ns;
  }
  if (auto it = nsAt200.find(name); it != nsAt200.end())
    state.counters["growth_from_200"] = ns / it->second;
}

void BM_OverlapSphere(benchmark::State& state) {
  Level& l = LevelOf(static_cast<int>(state.range(0)));
  std::array<int, kSlots> brute{};
  const double bruteNs =
      NanosPerScan(l, [&](glm::vec3 c) { return BruteOverlap(l, c, kQueryRadius, brute); });
  std::array<Collider*, kSlots> buffer{};
  RunQuery(
      state, "overlap",
      [&](glm::vec3 c) { return Physics::OverlapSphereNonAlloc(c, kQueryRadius, buffer); },
      bruteNs);
}

void BM_SphereCast(benchmark::State& state) {
  Level& l = LevelOf(static_cast<int>(state.range(0)));
  std::array<float, kSlots> brute{};
  const double bruteNs = NanosPerScan(l, [&](glm::vec3 c) { return BruteSweep(l, c, brute); });
  std::array<RaycastHit, kSlots> buffer{};
  RunQuery(
      state, "sweep",
      [&](glm::vec3 c) {
        return Physics::SphereCastNonAlloc(c, kCastRadius, {0, 0, 1}, buffer, kCastLength);
      },
      bruteNs);
}

void BM_Raycast(benchmark::State& state) {
  RaycastHit hit;
  RunQuery(
      state, "ray",
      [&](glm::vec3 c) {
        return Physics::Raycast(c, {0, 0, 1}, hit, kCastLength) ? 1 : 0;
      },
      0.0);
}

#ifdef PUNCHLINE_BENCH_SIGHT
void BM_OverlapSight(benchmark::State& state) {
  std::array<Collider*, 2> buffer{};  // an enemy's buffer
  RunQuery(
      state, "sight",
      [&](glm::vec3 c) {
        return Velka::Helpers::PhysicsExtensions::OverlapSight(c, {0, 0, -1}, kCastLength, 30.0f, 5,
                                                               buffer, Physics::kAllLayers);
      },
      0.0);
}
BENCHMARK(BM_OverlapSight)->Arg(200)->Arg(2000)->Arg(20000);
#endif

void BM_BruteForceOverlap(benchmark::State& state) {
  Level& l = LevelOf(static_cast<int>(state.range(0)));
  std::array<int, kSlots> out{};
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(BruteOverlap(l, l.probes[i++ % kProbeCount], kQueryRadius, out));
}

void BM_SyncTransforms(benchmark::State& state) {
  Level& l = LevelOf(static_cast<int>(state.range(0)));
  const auto t0 = Clock::now();
  for (auto _ : state) Physics::SyncTransforms();
  const auto t1 = Clock::now();
  state.counters["ns_per_collider"] = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                      (static_cast<double>(state.iterations()) * l.n);
}

BENCHMARK(BM_OverlapSphere)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(BM_SphereCast)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(BM_Raycast)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(BM_BruteForceOverlap)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(BM_SyncTransforms)->Arg(200)->Arg(2000)->Arg(20000);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  platform::RegisterPhysicsTypes();
  platform::BulletWorld::RouteAllocationsThroughNew();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
