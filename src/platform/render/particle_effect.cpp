// ParticleEffect timing and emission: playing is worked out from the game clock when asked and
// every particle from its index in the play, so an effect costs nothing per frame unless drawn.
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

double Now() { return Engine::HasCurrent() ? Engine::Current().clock().time() : 0.0; }

// The effect's own numbers: a hash of (seed, play, particle, draw), uniform in [0, 1).
float Unit(uint64_t seed, uint64_t serial, uint64_t index, uint64_t draw) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ull ^ serial * 0xBF58476D1CE4E5B9ull ^
               index * 0x94D049BB133111EBull ^ draw * 0xD6E8FEB86659FD93ull;
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEffect::Play() {
  // Every play in the program scatters its own way, so effects started together (the coins of
  // a level) do not move as one.
  static unsigned plays = 0;
  playing_ = true;
  startTime_ = Now();
  serial_ = ++plays;
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  return loop_ || Now() - startTime_ < static_cast<double>(duration_);
}

float ParticleEffect::playTime() const {
  return playing_ ? static_cast<float>(Now() - startTime_) : 0.0f;
}

bool ParticleEffect::isShowing() const {
  if (!playing_) return false;
  // The last particle is born at the burst, or at the play's end when it streams.
  const float lastBirth = StreamRate() > 0 ? std::max(duration_, 0.0f) : 0.0f;
  return loop_ || playTime() < lastBirth + LifeRange().y;
}

glm::vec2 ParticleEffect::LifeRange() const {
  const float d = std::max(duration_, 0.01f);
  const float lo = lifetime.x > 0 ? lifetime.x : d;
  const float hi = lifetime.y > 0 ? lifetime.y : lo;
  return {std::min(lo, hi), std::max(lo, hi)};
}

float ParticleEffect::StreamRate() const {
  if (rateOverTime > 0) return rateOverTime;
  // A loop with no rate streams its burst over one life, so it never empties.
  return loop_ ? static_cast<float>(std::max(burstCount, 0)) / LifeRange().x : 0.0f;
}

int ParticleEffect::BurstSize() const {
  if (loop_ && rateOverTime <= 0) return 0;
  return std::clamp(burstCount, 0, kMostParticles);
}

int64_t ParticleEffect::EmittedBy(float age) const {
  if (age < 0) return 0;
  // A plain play streams while it lasts; a loop for ever.
  const float streamed = loop_ ? age : std::min(age, std::max(duration_, 0.0f));
  const double n = std::floor(static_cast<double>(streamed) * static_cast<double>(StreamRate()));
  return BurstSize() + static_cast<int64_t>(std::min(n, 1e12));
}

void ParticleEffect::Evaluate(float age, unsigned serial, glm::vec3 origin, glm::vec3 axis,
                              std::vector<Particle>& out) const {
  if (age < 0) return;
  const glm::vec2 life = LifeRange();
  const float rate = StreamRate();
  const int64_t burst = BurstSize();
  const int64_t emitted = EmittedBy(age);
  // Turns the cone's up axis onto `axis`.
  const glm::vec3 up = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  const glm::vec3 side =
      glm::normalize(std::abs(up.y) < 0.99f ? glm::cross(up, glm::vec3(0, 0, 1))
                                            : glm::cross(up, glm::vec3(1, 0, 0)));
  const glm::vec3 other = glm::cross(side, up);
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  const auto s = static_cast<uint64_t>(static_cast<uint32_t>(seed));
  // Streamed particles older than the longest life are skipped without being worked out.
  int64_t firstStreamed = burst;
  if (rate > 0) {
    const double dead = std::floor(static_cast<double>(age - life.y) * static_cast<double>(rate));
    firstStreamed += static_cast<int64_t>(std::clamp(dead, 0.0, 1e12));
  }
  size_t shown = 0;
  for (int64_t i = 0; i < emitted && shown < kMostParticles; ++i) {
    if (i == burst) i = std::max(i, firstStreamed);
    if (i >= emitted) break;
    const auto k = static_cast<uint64_t>(i);
    const float born =
        i < burst ? 0.0f : static_cast<float>(static_cast<double>(i - burst + 1) / rate);
    const float t = age - born;
    const float lifeOf = life.x + (life.y - life.x) * Unit(s, serial, k, 0);
    if (t < 0 || t >= lifeOf) continue;
    // A direction inside the cone, even over its cap.
    const float cz = 1 - (1 - cosSpread) * Unit(s, serial, k, 1);
    const float r = std::sqrt(std::max(0.0f, 1 - cz * cz));
    const float a = 2 * std::numbers::pi_v<float> * Unit(s, serial, k, 2);
    const glm::vec3 dir = up * cz + side * (r * std::cos(a)) + other * (r * std::sin(a));
    const float speed = startSpeed.x + (startSpeed.y - startSpeed.x) * Unit(s, serial, k, 3);
    // With drag k a particle's own speed decays as e^(-kt), and gravity pulls it towards a
    // falling speed of g / k: confetti floats down, sparks stop short.
    float travel = t, fall = 0.5f * gravity * t * t;
    if (drag > 0) {
      travel = (1 - std::exp(-drag * t)) / drag;
      fall = gravity / drag * (t - travel);
    }
    const glm::vec3 pos = origin + dir * speed * travel - glm::vec3(0, fall, 0);
    const float f = t / lifeOf;
    Color col = fadeToEndColor ? Mix(startColor_, endColor, f) : startColor_;
    if (!fadeToEndColor) col.a *= 1 - f;
    out.push_back({pos, startSize + (endSize - startSize) * f, col, t, lifeOf});
    ++shown;
  }
}

void ParticleEffect::Particles(std::vector<Particle>& out) const {
  if (!isShowing()) return;
  const Transform& t = transform();
  Evaluate(playTime(), serial_, t.position(), t.TransformDirection(direction), out);
}

void ParticleEffect::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("duration", duration_);
  f.Field("loop", loop_);
  f.Field("playOnAwake", playOnAwake_);
  f.Field("startColor", startColor_);
  f.Field("burstCount", burstCount);
  f.Field("rateOverTime", rateOverTime);
  f.Field("lifetime", lifetime);
  f.Field("startSpeed", startSpeed);
  f.Field("direction", direction);
  f.Field("spread", spread);
  f.Field("gravity", gravity);
  f.Field("drag", drag);
  f.Field("startSize", startSize);
  f.Field("endSize", endSize);
  f.Field("fadeToEndColor", fadeToEndColor);
  f.Field("endColor", endColor);
  f.Field("sprite", sprite);
  f.Field("seed", seed);
}

// An effect made inactive (a meter's confetti) plays when it is first switched on.
void ParticleEffect::OnCreate() {
  if (playOnAwake_ && object().activeInHierarchy()) Play();
}

void ParticleEffect::OnFirstFrame() {
  if (playOnAwake_ && serial_ == 0) Play();
}

}  // namespace platform
