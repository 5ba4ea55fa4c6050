// Random: one seed gives one sequence, and every draw stays inside its documented range with
// the expected spread.
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <functional>
#include <vector>

namespace platform {
namespace {

// Draws from Random through its static functions, which share one generator, so the tests seed it
// before drawing and do not depend on what ran earlier. Two tests compare whole sequences, by
// replay and against pinned values; the others take many draws and check bounds and spread. This
// count is large enough for the tolerances below to be far wider than the expected noise, and the
// fixed seeds make a result repeatable.
constexpr int kDraws = 20000;

// Interleaves the kinds of draw, so a kind that used up a different amount of the generator on
// replay would shift everything after it. It seeds first, which makes each call independent of the
// last.
std::vector<float> MixedSequence(uint64_t seed) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::Value());
    out.push_back(Random::Range(-3.0f, 8.0f));
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    const glm::vec3 p = Random::InsideUnitSphere();
    out.insert(out.end(), {p.x, p.y, p.z});
    out.push_back(Random::InsideUnitCircle().x);
  }
  return out;
}

TEST(RandomTest, SameSeedSameSequence) {
  const std::vector<float> first = MixedSequence(1234);
  // The first call has already advanced the generator, so equality shows that seeding resets it
  // completely.
  EXPECT_EQ(MixedSequence(1234), first);
  EXPECT_NE(MixedSequence(1235), first);
}

// One seed's first draws, pinned exactly, so every compiler and standard library plays the same
// game: the parts of a point are drawn x, then y, then z.
TEST(RandomTest, OneSeedGivesTheSameDrawsOnEveryBuild) {
  constexpr uint64_t kSeed = 20240517;
  struct Case {
    const char* draw;
    std::function<std::vector<float>()> next;
    std::vector<float> expected;  // three draws, parts of a point in order
  };
  const auto point2 = [](glm::vec2 p) { return std::vector<float>{p.x, p.y}; };
  const auto point3 = [](glm::vec3 p) { return std::vector<float>{p.x, p.y, p.z}; };
  // The rows share a seed and can be checked against each other. Value's first draw 0.94117 gives
  // -3 + 11 * 0.94117 = 7.35288 in the float range. Mapped to -1..1, the first two values are
  // about 0.88 and -0.90, outside the unit circle, so that pair is rejected and the circle starts
  // from the third: 2 * 0.58734 - 1 = 0.17468. The OnUnitSphere row is the InsideUnitSphere row
  // scaled to length one.
  const std::vector<Case> cases = {
      {"Value",
       [] { return std::vector<float>{Random::Value()}; },
       {0.941170931f, 0.0522333421f, 0.587341607f}},
      {"Range(-3, 8)",
       [] { return std::vector<float>{Random::Range(-3.0f, 8.0f)}; },
       {7.35288048f, -2.42543316f, 3.46075773f}},
      {"Range(-50, 1000)",
       [] { return std::vector<float>{static_cast<float>(Random::Range(-50, 1000))}; },
       {873, 474, 749}},
      {"InsideUnitCircle",
       [&] { return point2(Random::InsideUnitCircle()); },
       {0.174683213f, -0.206767529f, 0.872531056f, 0.186548948f, 0.714767575f, -0.412050992f}},
      {"InsideUnitSphere",
       [&] { return point3(Random::InsideUnitSphere()); },
       {-0.206767529f, 0.872531056f, 0.186548948f, 0.714767575f, -0.412050992f, -0.0876868069f,
        -0.241857082f, -0.551826239f, 0.68201983f}},
      {"OnUnitSphere",
       [&] { return point3(Random::OnUnitSphere()); },
       {-0.225754589f, 0.952653885f, 0.203679383f, 0.861498594f, -0.496638864f, -0.105687588f,
        -0.265767694f, -0.606381178f, 0.749446034f}},
  };
  for (const Case& c : cases) {
    // Seeding per case keeps rows independent, so one can be added or moved without changing the
    // numbers of the others.
    Random::Seed(kSeed);
    std::vector<float> drawn;
    for (int i = 0; i < 3; ++i) {
      const std::vector<float> one = c.next();
      drawn.insert(drawn.end(), one.begin(), one.end());
    }
    // Compared without a tolerance, since even a last-digit difference would make builds diverge.
    EXPECT_EQ(drawn, c.expected) << c.draw;
  }
}

TEST(RandomTest, FloatRangesAreInclusiveInEitherOrder) {
  Random::Seed(1);
  struct Case {
    float a, b;
  };
  // Covers reversed ends, equal ends, a pair whose difference overflows a float to infinity, and a
  // span so small that an absolute tolerance would hide errors.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{5.0f, -5.0f}, Case{0.1f, 0.7f}, Case{2.5f, 2.5f},
                        Case{-FLT_MAX, FLT_MAX}, Case{1e-30f, 2e-30f}}) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Each starts at the opposite end, so the first draw in range replaces it.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < kDraws; ++i) {
      const float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // The draws cover the range rather than bunching at one end.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.a << ".." << c.b;
    // For 5 and -5 the highest draw must reach 4.9.
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.a << ".." << c.b;
  }
}

TEST(RandomTest, ValueIsUniformInUnitInterval) {
  Random::Seed(2);
  std::array<int, 10> buckets{};
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // Value may return exactly 1, which would index bucket 10, so the top end is folded into
    // bucket 9.
    ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
  }
  // Each bucket expects 2000 draws, give or take 400.
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 50);
}

TEST(RandomTest, WholeNumbersAreHalfOpenAndHitEveryValue) {
  Random::Seed(3);
  std::array<int, 4> seen{};
  for (int i = 0; i < kDraws; ++i) {
    const int v = Random::Range(-1, 3);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 3);
    // Shifts -1..2 onto indexes 0..3; the asserts above keep the index in bounds.
    ++seen[static_cast<size_t>(v + 1)];
  }
  for (int count : seen) EXPECT_NEAR(count, kDraws / 4, kDraws / 25);

  EXPECT_EQ(Random::Range(7, 8), 7);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed whole-number range returns its first argument, unlike the float overload,
  // which accepts the ends in either order.
  EXPECT_EQ(Random::Range(5, 2), 5);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);  // span does not fit in an int
    ASSERT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, PointsFillTheUnitDiscAndBallEvenly) {
  Random::Seed(4);
  int discInner = 0, ballInner = 0;
  for (int i = 0; i < kDraws; ++i) {
    const glm::vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f);
    discInner += glm::length(c) <= 0.5f;
    const glm::vec3 s = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(s), 1.0f);
    ballInner += glm::length(s) <= 0.5f;
    ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
  }
  // A uniform spread puts a quarter of the disc and an eighth of the ball within half the radius.
  EXPECT_NEAR(discInner, kDraws / 4, kDraws / 50);
  // That is 2500 of 20000, give or take 400. Choosing the radius uniformly would put about 10000
  // points there, so this catches crowding at the centre.
  EXPECT_NEAR(ballInner, kDraws / 8, kDraws / 50);
}

}  // namespace
}  // namespace platform
