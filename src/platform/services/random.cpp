// The one random source: a std::mt19937_64 whose raw output is turned into numbers here rather
// than by the standard distributions, whose algorithms differ between standard libraries; so a
// seed gives the same game on every build (the planned web build included).
#include "platform/services/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Steps of Value(): the top 24 bits of a draw, as many as a float in [0, 1] can tell apart.
constexpr int kValueBits = 24;
constexpr float kValueSteps = static_cast<float>((1u << kValueBits) - 1u);

// Whole number in [0, span), unbiased: draws falling in the short last bucket are redrawn.
uint64_t Below(std::mt19937_64& engine, uint64_t span) {
  const uint64_t limit =
      std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t draw = engine();
  while (draw >= limit) draw = engine();
  return draw % span;
}

}  // namespace

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine;
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
  // 0 and 1 are both reachable, each as likely as any other step.
  return static_cast<float>(Engine()() >> (64 - kValueBits)) / kValueSteps;
}

float Random::Range(float min, float max) {
  // std::lerp is exact at both ends and does not overflow for ends of opposite sign; the clamp
  // keeps rounding inside the range.
  const float value = std::lerp(min, max, Value());
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Below(Engine(), span)));
}

glm::vec2 Random::InsideUnitCircle() {
  // Rejection from the square keeps the spread uniform over the disc. Each part is drawn into
  // its own local, in order: constructor arguments are evaluated in no fixed order, and g++
  // and clang would otherwise swap the parts of the same seed's point.
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const glm::vec2 p(x, y);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);  // in order, as in InsideUnitCircle
    const float y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f);
    const glm::vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  // Points too near the centre have no trustworthy direction.
  constexpr float kMinLengthSquared = 1e-6f;
  for (;;) {
    const glm::vec3 p = InsideUnitSphere();
    const float lengthSquared = glm::dot(p, p);
    if (lengthSquared >= kMinLengthSquared) return p / std::sqrt(lengthSquared);
  }
}

}  // namespace platform
