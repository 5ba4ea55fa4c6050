// The cost of posing the sample 20-bone character: engine frames in which the AnimatorSystem
// advances and poses N animators (running, with the attack layer blending on top), against a
// plain loop that writes the same 20 local rotations per character, in the same run. Heap
// allocations per frame are counted once the animators run; a row fails when there are any.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_bone.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct World {
  explicit World(int characters) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    app::WireEngine(engine, {.physics = false});
    for (int i = 0; i < characters; ++i) {
      platform::SceneObject& c = platform::SceneLoader(engine.scene()).LoadPrefab("character");
      c.transform().SetPosition({static_cast<float>(i), 0, 0});
      animators.push_back(c.GetComponent<platform::Animator>());
    }
    engine.Frame(kFrameSeconds);
  }
  platform::Engine engine;
  std::vector<platform::Animator*> animators;
};

void Report(benchmark::State& state, uint64_t allocations, int characters) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["per_animator_frame"] = benchmark::Counter(
      frames * characters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (allocations != 0) state.SkipWithError("posing allocated on the heap");
}

// Frames of N running characters punching with alternate arms.
void BM_AnimatorFrames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  for (platform::Animator* a : world.animators) {
    a->SetBool("isRunning", true);
    a->SetFloat("x", 0.3f);
  }
  for (int i = 0; i < 30; ++i) world.engine.Frame(kFrameSeconds);  // past the first blends
  int frame = 0;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    if (++frame % 20 == 0) {
      for (platform::Animator* a : world.animators) {
        a->SetBool("isLeft", (frame / 20) % 2 == 0);
        a->SetTrigger("attack");
      }
    }
    world.engine.Frame(kFrameSeconds);
  }
  Report(state, bench_support::AllocationCount() - before, n);
}
BENCHMARK(BM_AnimatorFrames)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baseline: the same engine frames, and a plain loop writing 20 rotations per character.
void BM_PlainBoneWrites(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  std::vector<platform::Transform*> bones;
  for (platform::Animator* a : world.animators) {
    a->SetEnabled(false);
    for (int b = 0; b < platform::kHumanoidBoneCount; ++b) {
      std::vector<platform::Transform*> stack{&a->transform()};
      while (!stack.empty()) {
        platform::Transform* t = stack.back();
        stack.pop_back();
        if (t->object().name() ==
            platform::HumanoidBoneName(static_cast<platform::HumanoidBone>(b))) {
          bones.push_back(t);
          break;
        }
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
      }
    }
  }
  float phase = 0;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    phase += kFrameSeconds;
    const glm::quat q = glm::angleAxis(std::sin(phase * 10.0f), glm::vec3(1, 0, 0));
    for (platform::Transform* t : bones) t->SetLocalRotation(q);
    world.engine.Frame(kFrameSeconds);
  }
  Report(state, bench_support::AllocationCount() - before, n);
}
BENCHMARK(BM_PlainBoneWrites)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  bench_support::TimesReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] {
    reporter.PrintRatiosByArgument(
        "Animator frames relative to plain bone writes (same run, same count):",
        "BM_AnimatorFrames", "BM_PlainBoneWrites", 28);
  });
}
