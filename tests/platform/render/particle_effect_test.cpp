// Particle emission: a burst emits its count at once and each particle dies at its own lifetime
// within the range; a stream adds its rate while the play lasts and a loop never empties; the
// particles stay in the cone their speed and gravity allow; colour and size change over life;
// plays differ from each other, the same play draws the same every time, and the game's random
// source is never touched.
#include "platform/render/particle_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/transform.h"
#include "platform/services/random.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using ParticleTest = testing_support::EngineFixture;
using Particles = std::vector<ParticleEffect::Particle>;

Particles At(const ParticleEffect& fx, float age, unsigned serial = 1) {
  Particles out;
  fx.Evaluate(age, serial, {0, 0, 0}, {0, 1, 0}, out);
  return out;
}

TEST_F(ParticleTest, ABurstEmitsItsCountAtOnceAndEachDiesAtItsOwnLifetime) {
  auto& fx = scene().CreateObject("Sparks").AddComponent<ParticleEffect>();
  fx.SetDuration(0.3f);
  fx.burstCount = 12;
  fx.lifetime = {0.4f, 0.8f};
  EXPECT_EQ(At(fx, 0).size(), 12u);
  EXPECT_EQ(At(fx, 0.39f).size(), 12u) << "none dies before the shortest life";
  const size_t mid = At(fx, 0.6f).size();
  EXPECT_GT(mid, 0u);
  EXPECT_LT(mid, 12u) << "lifetimes are spread over the range";
  EXPECT_TRUE(At(fx, 0.8f).empty()) << "all are gone at the longest life";
  for (const auto& p : At(fx, 0.1f)) {
    EXPECT_GE(p.life, 0.4f);
    EXPECT_LT(p.life, 0.8f);
  }
  EXPECT_TRUE(At(fx, -0.1f).empty());

  // The effect shows its particles past its own duration, for as long as they live.
  fx.Play();
  RunFrames(30);  // 0.5 s: the play is over, the longest lives are not
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_TRUE(fx.isShowing());
  RunFrames(30);
  EXPECT_FALSE(fx.isShowing());
}

TEST_F(ParticleTest, StreamsAddTheirRateWhileThePlayLastsAndLoopsNeverEmpty) {
  auto& fx = scene().CreateObject("Stream").AddComponent<ParticleEffect>();
  fx.SetDuration(1.0f);
  fx.burstCount = 4;
  fx.rateOverTime = 20;
  fx.lifetime = {5, 5};
  struct Case {
    float age;
    int64_t emitted;
  } cases[] = {{0, 4}, {0.5f, 14}, {1.0f, 24}, {3.0f, 24}};  // streams only while it plays
  for (const Case& c : cases) {
    EXPECT_EQ(fx.EmittedBy(c.age), c.emitted) << c.age;
    EXPECT_EQ(static_cast<int64_t>(At(fx, c.age).size()), c.emitted) << c.age;
  }

  // A loop with no rate streams its burst over one life: the same number shows at any time.
  auto& loop = scene().CreateObject("Loop").AddComponent<ParticleEffect>();
  loop.SetLoop(true);
  loop.burstCount = 10;
  loop.lifetime = {1, 1};
  for (float age : {1.05f, 7.3f, 600.0f}) {
    const size_t n = At(loop, age).size();
    EXPECT_GE(n, 9u) << age;
    EXPECT_LE(n, 10u) << age;
  }
  // However long it has run and however fast it streams, it shows at most its bound.
  loop.rateOverTime = 100000;
  EXPECT_EQ(At(loop, 3600).size(), static_cast<size_t>(ParticleEffect::kMostParticles));
}

TEST_F(ParticleTest, ParticlesStayInsideTheirConeSpeedAndFallWithGravity) {
  auto& fx = scene().CreateObject("Sparks").AddComponent<ParticleEffect>();
  fx.burstCount = 200;
  fx.SetDuration(1);
  fx.lifetime = {2, 2};
  fx.startSpeed = {1, 2};
  fx.spread = 30;
  fx.gravity = 0;
  const float t = 0.5f;
  for (const auto& p : At(fx, t)) {
    const float dist = glm::length(p.position);
    EXPECT_GE(dist, 1 * t - 1e-4f);
    EXPECT_LE(dist, 2 * t + 1e-4f);
    const float angle = glm::degrees(std::acos(glm::dot(p.position / dist, glm::vec3(0, 1, 0))));
    EXPECT_LE(angle, 30.01f);
  }
  // Gravity pulls each particle down by g t² / 2 against its path without it.
  const Particles still = At(fx, t);
  fx.gravity = 10;
  const Particles falling = At(fx, t);
  ASSERT_EQ(still.size(), falling.size());
  for (size_t i = 0; i < still.size(); ++i) {
    EXPECT_NEAR(still[i].position.y - falling[i].position.y, 0.5f * 10 * t * t, 1e-4f);
  }
  // Pointed down (confetti falling from above), every particle is below where it started.
  Particles down;
  fx.Evaluate(0.5f, 1, {0, 3, 0}, {0, -1, 0}, down);
  for (const auto& p : down) EXPECT_LT(p.position.y, 3.0f);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLifeAndPlaysUseTheirOwnNumbers) {
  auto& fx = scene().CreateObject("Confetti").AddComponent<ParticleEffect>();
  fx.SetDuration(1);
  fx.lifetime = {1, 1};
  fx.SetStartColor({1, 0, 0, 1});
  fx.startSize = 0.2f;
  fx.endSize = 0.1f;
  const Particles mid = At(fx, 0.5f);
  ASSERT_FALSE(mid.empty());
  EXPECT_NEAR(mid[0].color.a, 0.5f, 1e-4f) << "the start colour fades out";
  EXPECT_NEAR(mid[0].size, 0.15f, 1e-4f);
  fx.fadeToEndColor = true;
  fx.endColor = {0, 0, 1, 1};
  EXPECT_NEAR(At(fx, 0.25f)[0].color.r, 0.75f, 1e-4f);
  EXPECT_NEAR(At(fx, 0.25f)[0].color.b, 0.25f, 1e-4f);

  // The same play draws the same; the next play scatters anew.
  EXPECT_EQ(At(fx, 0.3f, 1)[3].position, At(fx, 0.3f, 1)[3].position);
  EXPECT_NE(At(fx, 0.3f, 1)[3].position, At(fx, 0.3f, 2)[3].position);

  // Drawing particles leaves the game's random source where it was.
  Random::Seed(5);
  const float expected = Random::Range(0.0f, 1.0f);
  Random::Seed(5);
  fx.Play();
  RunFrames(3);
  Particles shown;
  fx.Particles(shown);
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
}

}  // namespace
