// Classic gradient noise on a line: a slope per whole number, blended with the quintic fade so
// the value and its first two derivatives are continuous.
#include "platform/rig/perlin_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// The largest |value| of the raw blend is 0.5 (slopes +1 and -1 meeting half way).
constexpr double kToUnitRange = 2.0;
constexpr double kLatticePeriod = 4294967296.0;

/// Slope in [-1, 1] for lattice point `i`, from an integer mix (no state, no seed).
double Gradient(int64_t i) {
  uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;  // 53 bits → [-1, 1)
}

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float PerlinNoise::Sample(double x) {
  if (!std::isfinite(x)) return 0;
  const double cell = std::floor(x);
  const double f = x - cell;
  // Far out the lattice repeats, so the cast below stays in range for any finite input.
  const auto i = static_cast<int64_t>(std::fmod(cell, kLatticePeriod));
  const double a = Gradient(i) * f;
  const double b = Gradient(i + 1) * (f - 1);
  const double v = (a + (b - a) * Fade(f)) * kToUnitRange;
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

}  // namespace platform
