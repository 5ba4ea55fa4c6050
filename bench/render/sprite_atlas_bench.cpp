// The start-up cost of drawing the whole sprite atlas, against a baseline that only fills an
// image of the same size with one colour in the same run; prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "art/register_art_sprites.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/sprite_painter.h"
#include "support/times_reporter.h"

namespace {

void BM_DrawAtlas(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::SpriteAtlas::Draw());
}
BENCHMARK(BM_DrawAtlas)->Unit(benchmark::kMillisecond);

// Baseline: one rectangle over an atlas-sized canvas, copied out.
void BM_FillOnce(benchmark::State& state) {
  const platform::SpriteAtlas& atlas = platform::SpriteAtlas::Get();
  std::vector<uint8_t> out(atlas.pixels().size());
  for (auto _ : state) {
    platform::SpritePainter p(atlas.width(), atlas.height());
    p.Fill(platform::SdfShape::RoundRect({0, 0}, glm::vec2(atlas.width(), atlas.height()), 0),
           platform::Color::white());
    p.CopyTo(out, atlas.width(), 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FillOnce)->Unit(benchmark::kMillisecond);

class RatioReporter : public bench_support::TimesReporter {
 public:
  void PrintRatio() const {
    const auto draw = times().find("BM_DrawAtlas"), fill = times().find("BM_FillOnce");
    if (draw != times().end() && fill != times().end() && fill->second > 0) {
      std::printf("Drawing the atlas takes %.1fx one flat fill of the same image (same run)\n",
                  draw->second / fill->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  RegisterArtSprites();  // the game's atlas, as the program draws it
  RatioReporter reporter;
  return bench_support::RunBenchmarks(argc, argv, reporter, [&] { reporter.PrintRatio(); });
}
