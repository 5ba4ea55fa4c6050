// Parsing a scene of N and 4N objects with AssetFiles::ParseJson (depth limited), against
// nlohmann's plain parser (no depth limit) and its callback parser (the old way of limiting
// depth), all in the same run. Prints the 4N/N time ratio of each: about 4 is linear, about 16
// quadratic; and the depth-limited parser's time as a multiple of the plain parser's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/asset_files.h"
#include "support/times_reporter.h"

namespace {

constexpr int kSmall = 20000;
constexpr int kLarge = 4 * kSmall;

std::string SceneText(int objects) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) text += ",";
    text += R"({"name": "Block )" + std::to_string(i) + R"(", "position": [1.5, 0, )" +
            std::to_string(i) + R"(], "components": [{"type": "Block", "fields": {"hp": 3}}]})";
  }
  return text + "]}";
}

const std::string& TextOf(int objects) {
  static std::map<int, std::string> texts;
  auto it = texts.find(objects);
  if (it == texts.end()) it = texts.emplace(objects, SceneText(objects)).first;
  return it->second;
}

void BM_DepthLimited(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::AssetFiles::ParseJson(text, "bench"));
}
BENCHMARK(BM_DepthLimited)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Baseline: nlohmann's own parser with no depth limit.
void BM_Plain(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_Plain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// The callback parser counting depth, as asset parsing did before.
void BM_Callback(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  auto limit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    return depth <= 256;
  };
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, limit));
}
BENCHMARK(BM_Callback)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatios() const {
    std::printf("\nTime for %d objects over time for %d (same run; 4 is linear, 16 quadratic):\n",
                kLarge, kSmall);
    for (const char* name : {"BM_DepthLimited", "BM_Plain", "BM_Callback"}) {
      const double small = Seconds(std::string(name) + "/" + std::to_string(kSmall));
      const double large = Seconds(std::string(name) + "/" + std::to_string(kLarge));
      if (small > 0 && large > 0) std::printf("  %-16s %6.2fx\n", name, large / small);
    }
    const double ours = Seconds("BM_DepthLimited/" + std::to_string(kLarge));
    const double plain = Seconds("BM_Plain/" + std::to_string(kLarge));
    if (ours > 0 && plain > 0) {
      std::printf("Depth-limited parse of %d objects relative to the plain parser: %.2fx\n", kLarge,
                  ours / plain);
    }
  }

 private:
  double Seconds(const std::string& name) const {
    auto it = times().find(name);
    return it == times().end() ? 0 : it->second;
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatios(); });
}
