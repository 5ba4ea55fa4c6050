// The cost of 10,000 concurrent tweens: engine frames in which every tween takes one step, against
// a plain loop doing the same blend and write 10,000 times, measured in the same run. Also counts
// the heap allocations per frame once the tweens run (the target is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"
#include "tweens/async_virtual.h"
#include "tweens/transform_extensions.h"
#include "tweens/value_routine.h"

namespace {

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using AsyncOperands::TimeSteps;

constexpr int kTweens = 10000;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kDurationSeconds = 2.0f;

struct World {
  World() : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    for (int i = 0; i < kTweens; ++i) {
      transforms.push_back(&engine.scene().CreateObject("Target").transform());
    }
    engine.Frame(kFrameSeconds);  // the clock has a frame time from here on
  }
  platform::Engine engine;
  std::vector<platform::Transform*> transforms;
};

enum class Kind { Move, MoveAtEndOfFrame, Float };

void ReportPerStep(benchmark::State& state, uint64_t allocations) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["per_tween_step"] = benchmark::Counter(
      frames * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames of 10,000 endless tweens of one kind.
void BM_TweenFrames(benchmark::State& state, Kind kind) {
  World world;
  float sink = 0;
  const TimeSteps clock =
      kind == Kind::MoveAtEndOfFrame ? TimeSteps::EndOfFrame : TimeSteps::Update;
  for (int i = 0; i < kTweens; ++i) {
    const AsyncEffector endless(LerpCurves::OutSine, 0, -1, clock);
    if (kind == Kind::Float) {
      AsyncOperands::AsyncVirtual::Float(
          0, 1, kDurationSeconds, [&sink](float v) { sink += v; }, endless);
    } else {
      AsyncOperands::TransformExtensions::AsyncMove(*world.transforms[static_cast<size_t>(i)],
                                                    {1, 2, 3}, kDurationSeconds, endless);
    }
  }
  world.engine.Frame(kFrameSeconds);  // past any first-frame growth of the scheduler's lists
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.engine.Frame(kFrameSeconds);
  ReportPerStep(state, bench_support::AllocationCount() - before);
  benchmark::DoNotOptimize(sink);
  AsyncOperands::AsyncVirtual::KillAllAsyncs();
}
BENCHMARK_CAPTURE(BM_TweenFrames, Move, Kind::Move)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenFrames, MoveAtEndOfFrame, Kind::MoveAtEndOfFrame)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenFrames, Float, Kind::Float)->Unit(benchmark::kMicrosecond);

// Baseline: the same 10,000 blends and writes in a plain loop, with no routines and no frame.
void BM_PlainLerpLoop(benchmark::State& state) {
  World world;
  const AsyncEffector options(LerpCurves::OutSine, 0, -1);
  const platform::EasingCurve& curve = options.lerpCurve();
  std::vector<float> progress(kTweens, 0.0f);
  const glm::vec3 start{0, 0, 0}, target{1, 2, 3};
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (size_t i = 0; i < progress.size(); ++i) {
      progress[i] += kFrameSeconds / kDurationSeconds;
      if (progress[i] >= 1) progress[i] = 0;
      world.transforms[i]->SetPosition(
          AsyncOperands::ValueRoutine::Blend(start, target, curve.Evaluate(progress[i])));
    }
    benchmark::ClobberMemory();
  }
  ReportPerStep(state, bench_support::AllocationCount() - before);
}
BENCHMARK(BM_PlainLerpLoop)->Unit(benchmark::kMicrosecond);

// Prints each tween kind's time per frame as a multiple of the plain loop's.
class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    auto base = times().find("BM_PlainLerpLoop");
    if (base == times().end() || base->second <= 0) return;
    std::printf("\nCost per frame of %d tweens relative to the plain lerp loop (same run):\n",
                kTweens);
    for (const auto& [name, t] : times()) {
      if (name != base->first) std::printf("  %-34s %6.2fx\n", name.c_str(), t / base->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
