// ParticleEffect: a burst or stream of particles (hit sparks, confetti, buff effects). Playing
// lasts `duration` seconds of game time unless it loops, then stops by itself. Data only; the
// drawer emits the particles.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

class ParticleEffect : public Component {
 public:
  /// Starts (or restarts) playing now.
  void Play();
  void Stop();
  /// True from Play until Stop or until `duration` of game time has passed (never ends looping).
  bool isPlaying() const;
  /// Game seconds since the last Play (0 when stopped).
  float playTime() const;

  /// Seconds one play lasts.
  float duration() const { return duration_; }
  void SetDuration(float s) { duration_ = s; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }

  /// Colour of newly emitted particles.
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }

  void Describe(Fields& fields) override;
  void OnCreate() override;

 private:
  float duration_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  Color startColor_ = Color::white();
  bool playing_ = false;
  double startTime_ = 0;
};

}  // namespace platform
