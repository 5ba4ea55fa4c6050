// The cost of the arm rig's two per-frame placements on N sample characters (both arms laid
// along the animation, or the right arm reaching for a point with the side curve of a punch),
// against a plain loop writing the same chain bones' positions and rotations, in the same run.
// Heap allocations are counted over the timed loop; a row fails when there are any.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "arms/player_arm.h"
#include "arms/punch_path.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Arms {
  PlayerArm* right;
  PlayerArm* left;
};

struct World {
  explicit World(int characters) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    app::WireEngine(engine, {.physics = false});
    for (int i = 0; i < characters; ++i) {
      platform::SceneObject& c = platform::SceneLoader(engine.scene()).LoadPrefab("character");
      c.transform().SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
      Arms a{c.transform().Find("RightArmRig")->object().GetComponent<PlayerArm>(),
             c.transform().Find("LeftArmRig")->object().GetComponent<PlayerArm>()};
      a.right->Init();
      a.left->Init();
      arms.push_back(a);
    }
    engine.Frame(kFrameSeconds);
  }
  platform::Engine engine;
  std::vector<Arms> arms;
};

void Report(benchmark::State& state, uint64_t allocations, int characters) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["per_character_frame"] = benchmark::Counter(
      frames * characters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (allocations != 0) state.SkipWithError("arm placement allocated on the heap");
}

// Both arms of every character laid along their animated arms.
void BM_ArmsToAnim(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (const Arms& a : world.arms) {
      a.right->SetArmBonesToAnim();
      a.left->SetArmBonesToAnim();
    }
  }
  Report(state, bench_support::AllocationCount() - before, n);
}
BENCHMARK(BM_ArmsToAnim)->Arg(1)->Arg(100)->Arg(1000);

// A punch in flight: the right arm reaches for a point moving ahead, the left follows its
// animation. The side curve is made once, as a punch does.
void BM_ArmReach(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  const std::function<float(float)> xFunc = PunchPath(5, true, 1.15f).Function();
  float z = 0.5f;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    z = z > 2.0f ? 0.5f : z + 0.01f;
    for (const Arms& a : world.arms) {
      const glm::vec3 shoulder = a.right->armBone->position();
      a.right->SetArmPosition(shoulder + glm::vec3(0.1f, 0.0f, z), xFunc);
      a.left->SetArmBonesToAnim();
    }
  }
  Report(state, bench_support::AllocationCount() - before, n);
}
BENCHMARK(BM_ArmReach)->Arg(1)->Arg(100)->Arg(1000);

// Baseline: the same ten chain bones per character, each given a position and a rotation
// computed outside the loop.
void BM_PlainBoneWrites(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  std::vector<platform::Transform*> bones;
  std::vector<glm::vec3> positions;
  for (const Arms& a : world.arms) {
    for (PlayerArm* arm : {a.right, a.left}) {
      for (const auto& b : arm->armBones) {
        bones.push_back(b.get());
        positions.push_back(b->position());
      }
    }
  }
  const glm::quat q = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
  float nudge = 0.0f;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    nudge = nudge > 0.1f ? 0.0f : nudge + 0.001f;
    for (size_t i = 0; i < bones.size(); ++i) {
      bones[i]->SetPosition(positions[i] + glm::vec3(0, 0, nudge));
      bones[i]->SetRotation(q);
    }
  }
  Report(state, bench_support::AllocationCount() - before, n);
}
BENCHMARK(BM_PlainBoneWrites)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  bench_support::TimesReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] {
    reporter.PrintRatiosByArgument(
        "Arm placements relative to plain bone writes (same run, same count):", "",
        "BM_PlainBoneWrites", 22);
  });
}
