// The physics step and level build against raw Bullet set up the best way, in the same run: a
// steady step with 2,000 and 20,000 static colliders and 50 bodies come to rest, the first step
// after a level's colliders are made, and a query after the animation phase of a frame in which
// nothing moved. Heap allocations are counted, Bullet's own included; a steady step or a query
// that allocates fails its row.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

// Counters:
//   allocs_per_step / allocs_per_frame  heap allocations, Bullet's own included (must be 0);
//   syncs_per_frame                     syncs the world made for the frame's query (must be 0).
// The table printed at the end gives each row's time over its raw Bullet row.

namespace {

constexpr float kStepSeconds = 0.02f;
constexpr int kBodies = 50;
constexpr float kCollidersPerUnit = 4.0f;
constexpr float kLaneHalfWidth = 5.0f;
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyLaneX = 7.0f;  // the bodies roll beside the lane, on the ground
constexpr float kDropHeight = 1.0f;
constexpr int kSettleSteps = 100;  // at least, before looking for bodies still awake
constexpr int kMaxSettleSteps = 20000;
constexpr int kAfterSleepSteps = 10;
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.1f;

// What a level holds: statics in track order, and bodies dropped on tiles beside the lane.
struct Layout {
  explicit Layout(int n) {
    std::mt19937 rng(1234);
    length = static_cast<float>(n) / kCollidersPerUnit;
    std::uniform_real_distribution<float> x(-kLaneHalfWidth, kLaneHalfWidth), y(0.3f, 2.0f),
        z(0.0f, length);
    for (int i = 0; i < n; ++i) statics.emplace_back(x(rng), y(rng), z(rng));
    std::sort(statics.begin(), statics.end(), [](glm::vec3 a, glm::vec3 b) { return a.z < b.z; });
    for (int i = 0; i < kBodies; ++i) {
      bodies.emplace_back(kBodyLaneX, kBodyRadius + kDropHeight,
                          length * (static_cast<float>(i) + 0.5f) / kBodies);
    }
  }
  // Each body rests on a tile of its own (a ground as long as the track rounds contacts badly).
  static glm::vec3 TileUnder(glm::vec3 body) { return {body.x, -0.5f, body.z}; }
  static glm::vec3 TileSize() { return {4, 1, 4}; }
  float length = 0;
  std::vector<glm::vec3> statics;  // even index: sphere of radius 0.3, odd: box of edge 0.6
  std::vector<glm::vec3> bodies;
};

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }

// Raw Bullet, built the best way: statics as sleeping collision objects inserted in a shuffled
// order, no forced box updates, bodies as plain spheres.
struct RawWorld {
  explicit RawWorld(const Layout& layout) : tile(ToBt(Layout::TileSize() / 2.0f)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    std::vector<size_t> order(layout.statics.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    for (glm::vec3 p : layout.bodies) AddStatic(tile, Layout::TileUnder(p));
    for (size_t i : order) {
      btCollisionShape& shape = i % 2 == 0 ? static_cast<btCollisionShape&>(sphere) : box;
      AddStatic(shape, layout.statics[i]);
    }
    btVector3 inertia(0, 0, 0);
    bodyShape.calculateLocalInertia(1.0f, inertia);
    for (glm::vec3 p : layout.bodies) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bodyShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setFriction(kFriction);
      body->setRollingFriction(kRollingFriction);
      body->setSpinningFriction(kRollingFriction);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void AddStatic(btCollisionShape& shape, glm::vec3 p) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    o->setFriction(kFriction);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }
  void Step() { world.stepSimulation(kStepSeconds, 1, kStepSeconds); }
  bool AnyAwake() const {
    return std::any_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->isActive(); });
  }

  btSphereShape sphere{0.3f};
  btBoxShape box{btVector3(0.3f, 0.3f, 0.3f)};
  btBoxShape tile;
  btSphereShape bodyShape{kBodyRadius};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The same level through the engine: objects with collider components, bodies with Rigidbody.
struct EngineLevel {
  explicit EngineLevel(const Layout& layout) {
    engine = std::make_unique<platform::Engine>(PUNCHLINE_BENCH_ASSETS_DIR);
    world = &engine->AddSystem(std::make_unique<platform::BulletWorld>());
    platform::Scene& scene = engine->scene();
    for (glm::vec3 p : layout.bodies) {
      platform::SceneObject& tile = scene.CreateObject("tile");
      tile.transform().SetPosition(Layout::TileUnder(p));
      tile.AddComponent<platform::BoxCollider>().SetSize(Layout::TileSize());
    }
    for (size_t i = 0; i < layout.statics.size(); ++i) {
      platform::SceneObject& o = scene.CreateObject("c");
      o.transform().SetPosition(layout.statics[i]);
      if (i % 2 == 0) {
        o.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
      } else {
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.6f));
      }
    }
    for (glm::vec3 p : layout.bodies) {
      platform::SceneObject& o = scene.CreateObject("body");
      o.transform().SetPosition(p);
      o.AddComponent<platform::SphereCollider>().SetRadius(kBodyRadius);
      bodies.push_back(&o.AddComponent<platform::Rigidbody>());
    }
  }
  void Step() { world->StepPhysics(kStepSeconds); }
  // Bullet stops a body's motion when it puts it to sleep.
  bool AnyAwake() const {
    return std::any_of(bodies.begin(), bodies.end(), [](const platform::Rigidbody* b) {
      return b->velocity() != glm::vec3(0.0f) || b->angularVelocity() != glm::vec3(0.0f);
    });
  }
  std::unique_ptr<platform::Engine> engine;
  platform::BulletWorld* world = nullptr;
  std::vector<platform::Rigidbody*> bodies;
};

const Layout& LayoutOf(int n) {
  static std::map<int, std::unique_ptr<Layout>> layouts;
  auto& l = layouts[n];
  if (!l) l = std::make_unique<Layout>(n);
  return *l;
}

template <class World>
void SteadySteps(benchmark::State& state, World& world) {
  // Until every body sleeps; the broadphase then moves the last ones to its fixed tree.
  int settle = 0;
  while (settle < kSettleSteps || (settle < kMaxSettleSteps && world.AnyAwake())) {
    world.Step();
    ++settle;
  }
  for (int i = 0; i < kAfterSleepSteps; ++i) world.Step();
  state.counters["settle_steps"] = settle;
  if (world.AnyAwake()) state.SkipWithError("the bodies did not come to rest");
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.Step();
  const uint64_t allocs = bench_support::AllocationCount() - before;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (allocs != 0) state.SkipWithError("a steady step allocated on the heap");
}

void BM_StepRaw(benchmark::State& state) {
  const Layout& layout = LayoutOf(static_cast<int>(state.range(0)));
  RawWorld raw(layout);
  SteadySteps(state, raw);
}

void BM_StepEngine(benchmark::State& state) {
  EngineLevel level(LayoutOf(static_cast<int>(state.range(0))));
  SteadySteps(state, level);
}

// The first step after a level's colliders are made: raw Bullet makes and inserts its objects
// (shuffled) and steps; the engine's world makes its Bullet objects lazily in that first step.
void BM_FirstStepRaw(benchmark::State& state) {
  const Layout& layout = LayoutOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto raw = std::make_unique<RawWorld>(layout);
    raw->Step();
    state.PauseTiming();
    raw.reset();
    state.ResumeTiming();
  }
}

void BM_FirstStepEngine(benchmark::State& state) {
  const Layout& layout = LayoutOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<EngineLevel>(layout);
    state.ResumeTiming();
    level->Step();
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
}

// Queries in OnAfterAnimation, as game code makes them, of a 20,000-collider level where only
// the bodies move (in the physics steps). The world must not sync for them.
class AfterAnimationProbe : public platform::Component {
 public:
  void OnAfterAnimation() override {
    hits += platform::Physics::OverlapSphereNonAlloc(at, 1.5f, buffer);
    at.z = at.z > 100.0f ? 0.0f : at.z + 0.5f;
  }
  std::array<platform::Collider*, 5> buffer{};
  glm::vec3 at{0, 1, 0};
  int hits = 0;
};

void BM_QueryAfterAnimation(benchmark::State& state) {
  EngineLevel level(LayoutOf(static_cast<int>(state.range(0))));
  auto& probe = level.engine->scene().CreateObject("probe").AddComponent<AfterAnimationProbe>();
  for (int i = 0; i < kSettleSteps || (i < kMaxSettleSteps && level.AnyAwake()); ++i) {
    level.engine->Frame(1.0f / 60.0f);
  }
  for (int i = 0; i < kAfterSleepSteps; ++i) level.engine->Frame(1.0f / 60.0f);
  const int syncs = level.world->syncCount();
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) level.engine->Frame(1.0f / 60.0f);
  const uint64_t allocs = bench_support::AllocationCount() - before;
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  // The bodies sleep by now: nothing moves, so nothing is pushed.
  state.counters["syncs_per_frame"] = (level.world->syncCount() - syncs) / frames;
  if (allocs != 0) state.SkipWithError("a frame with a query allocated on the heap");
  if (level.world->syncCount() != syncs) state.SkipWithError("a query synced with nothing moved");
  benchmark::DoNotOptimize(probe.hits);
}

BENCHMARK(BM_StepRaw)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStepRaw)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstStepEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryAfterAnimation)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Prints each engine row's time over the raw Bullet row of the same size.
class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    std::printf("\nEngine over raw Bullet (same run):\n");
    for (const char* kind : {"Step", "FirstStep"}) {
      for (const char* n : {"2000", "20000"}) {
        const auto e = times().find(std::string("BM_") + kind + "Engine/" + n);
        const auto r = times().find(std::string("BM_") + kind + "Raw/" + n);
        if (e == times().end() || r == times().end() || r->second <= 0) continue;
        std::printf("  %-10s %6s colliders  %6.2fx\n", kind, n, e->second / r->second);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  platform::RegisterPhysicsTypes();
  platform::TypeRegistry::Get().RegisterComponent<AfterAnimationProbe>("BenchAfterAnimationProbe");
  platform::BulletWorld::RouteAllocationsThroughNew();
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
