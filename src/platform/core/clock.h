// The game clock: scaled and unscaled frame time, time since start, physics-step length and the
// global time scale. One function sets the time scale and the physics-step length together.
#pragma once

namespace platform {

class Clock {
 public:
  static constexpr float kBaseStepSeconds = 0.02f;        // physics step at time scale 1
  static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;  // cap on scaled frame time

  /// Scaled seconds of the current frame (capped at kMaxFrameSeconds), or of the current
  /// physics step while physics-step hooks run.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of the current frame, ignoring the time scale.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since the game started.
  double time() const { return time_; }
  /// Real seconds since the game started.
  double realtimeSinceStartup() const { return realTime_; }
  /// Scaled game time at the current physics step.
  double fixedTime() const { return fixedTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  long long frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  /// Sets the global time scale (≥ 0) and the physics-step length to 0.02 s × scale.
  void SetTimeScale(float scale);

  /// Advances to a new frame that took `realSeconds` (called by the engine only).
  void BeginFrame(float realSeconds);
  /// Physics steps due this frame: taken from an accumulator of scaled time.
  bool TakePhysicsStep();
  void SetInPhysicsStep(bool on) { inPhysicsStep_ = on; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  float fixedDeltaTime_ = kBaseStepSeconds;
  float timeScale_ = 1;
  long long frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
