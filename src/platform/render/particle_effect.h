// ParticleEffect: a burst or stream of particles (hit sparks, confetti, buff effects). Playing
// lasts `duration` seconds of game time unless it loops, then stops by itself. Each play emits
// `burstCount` particles at once and `rateOverTime` a second while it lasts; every particle has
// its own lifetime, speed and direction within the effect's ranges, falls by `gravity`, shrinks
// from `startSize` to `endSize` and fades from the start colour to the end colour over its life.
// The particles are worked out from the play's age when drawn, from a stream of numbers of the
// effect's own (its seed and the play's count), never from the game's random source: drawing
// them changes nothing in the game.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

class ParticleEffect : public Component {
 public:
  struct Particle {
    glm::vec3 position;
    float size;  // half-width, world units
    Color color;
    float age;   // seconds since it was emitted
    float life;  // its lifetime, seconds
  };
  /// Most particles one effect shows at a time (and most in a burst).
  static constexpr int kMostParticles = 256;

  /// Starts (or restarts) playing now.
  void Play();
  void Stop();
  /// True from Play until Stop or until `duration` of game time has passed (never ends looping).
  bool isPlaying() const;
  /// Game seconds since the last Play (0 when stopped).
  float playTime() const;
  /// True while a played effect still shows particles (they outlive the play by their life).
  bool isShowing() const;

  /// Seconds one play lasts.
  float duration() const { return duration_; }
  void SetDuration(float s) { duration_ = s; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }

  /// Colour of newly emitted particles.
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }

  // Emission.
  int burstCount = 16;
  float rateOverTime = 0;    // particles a second while playing; a loop with none streams its burst
  glm::vec2 lifetime{0, 0};  // min, max seconds; 0 takes the duration
  glm::vec2 startSpeed{2.0f, 3.0f};
  glm::vec3 direction{0, 1, 0};  // the cone's axis, in the object's space
  float spread = 70;             // the cone's half angle, degrees
  float gravity = 4;             // world units per second squared, downwards
  float drag = 0;                // share of speed lost per second
  float startSize = 0.15f;
  float endSize = 0;
  bool fadeToEndColor = false;  // else the start colour fades out
  Color endColor{1, 1, 1, 0};
  std::string sprite;  // atlas sprite, "" for a soft dot
  int seed = 0;

  /// The particles alive `age` seconds into a play (the `serial`th), emitted at `origin` with
  /// the cone turned by `axis`: appended to `out`. Pure, for the drawer and for tests.
  void Evaluate(float age, unsigned serial, glm::vec3 origin, glm::vec3 axis,
                std::vector<Particle>& out) const;
  /// The particles shown now, at the object's world position.
  void Particles(std::vector<Particle>& out) const;
  /// Lifetime of the particles: `lifetime`, or the duration where it is 0.
  glm::vec2 LifeRange() const;
  /// Particles a play has emitted `age` seconds in, the dead ones included.
  int64_t EmittedBy(float age) const;
  /// Particles a second streamed while playing.
  float StreamRate() const;
  /// Particles emitted at once when the play starts.
  int BurstSize() const;

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  float duration_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  Color startColor_ = Color::white();
  bool playing_ = false;
  double startTime_ = 0;
  unsigned serial_ = 0;
};

}  // namespace platform
