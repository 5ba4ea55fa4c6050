// The audio system's share of a frame with 30 sources: engine frames in which game code fades
// every source's volume, asks each whether it plays and restarts a punch every few frames, on the
// null device and on OpenAL Soft's loopback device, against the same frames and game-side work
// with no audio system (the baseline, same run). A row that allocates on the heap once warm fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/null/null_audio_backend.h"
#include "platform/openal/openal_backend.h"
#include "platform/services/log.h"
#include "support/alloc_counter.h"
#include "support/times_reporter.h"

namespace {

constexpr int kSources = 30;
constexpr int kPunchEveryFrames = 6;
constexpr float kFrameSeconds = 1.0f / 60.0f;

enum class Device { None, Null, OpenAlLoopback };

struct World {
  explicit World(Device device) : engine(PUNCHLINE_BENCH_ASSETS_DIR) {
    platform::RegisterAudioTypes();
    if (device == Device::Null) {
      engine.AddSystem(
          std::make_unique<platform::AudioSystem>(std::make_unique<platform::NullAudioBackend>()));
    } else if (device == Device::OpenAlLoopback) {
      auto backend = platform::OpenAlBackend::OpenLoopback(platform::ClipSynth::kSampleRate);
      if (backend) engine.AddSystem(std::make_unique<platform::AudioSystem>(std::move(backend)));
    }
    const auto names = platform::ClipSynth::Names();
    for (int i = 0; i < kSources; ++i) {
      auto& s = engine.scene().CreateObject("Sound").AddComponent<platform::AudioSource>();
      s.SetClip(platform::ClipRef(std::string(names[static_cast<size_t>(i) % names.size()])));
      s.SetLoop(i % 3 == 0);
      if (i % 2 == 0) s.Play();
      sources.push_back(&s);
    }
    engine.Frame(kFrameSeconds);
  }
  /// What the game does with its sounds in one frame, then the frame.
  void Frame(int frame) {
    int playing = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
      platform::AudioSource& s = *sources[i];
      s.SetVolume(0.5f + 0.5f * static_cast<float>((frame + static_cast<int>(i)) % 20) / 20.0f);
      playing += s.isPlaying() ? 1 : 0;
    }
    if (frame % kPunchEveryFrames == 0) sources[1]->Play();
    benchmark::DoNotOptimize(playing);
    engine.Frame(kFrameSeconds);
  }
  platform::Engine engine;
  std::vector<platform::AudioSource*> sources;
};

void BM_AudioFrame(benchmark::State& state, Device device) {
  World world(device);
  if (device != Device::None && !world.engine.GetSystem<platform::AudioSystem>()) {
    state.SkipWithError("no audio device of this kind opened");
    return;
  }
  for (int i = 0; i < 4 * kPunchEveryFrames; ++i) world.Frame(i);  // warm: every path taken once
  int frame = 0;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.Frame(frame++);
  const uint64_t allocations = bench_support::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations > 0) state.SkipWithError("the audio frame allocated on the heap");
}
BENCHMARK_CAPTURE(BM_AudioFrame, NoAudioSystem, Device::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AudioFrame, NullDevice, Device::Null)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AudioFrame, OpenAlLoopback, Device::OpenAlLoopback)
    ->Unit(benchmark::kMicrosecond);

// Prints each device's time per frame as a multiple of the frame with no audio system.
class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    auto base = times().find("BM_AudioFrame/NoAudioSystem");
    if (base == times().end() || base->second <= 0) return;
    std::printf(
        "\nFrame time with %d sources relative to the frame with no audio system (same run):\n",
        kSources);
    for (const auto& [name, t] : times()) {
      if (name != base->first) std::printf("  %-32s %6.2fx\n", name.c_str(), t / base->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetConsoleEnabled(false);
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
