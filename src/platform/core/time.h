// Time: the game's front door to the current engine's clock: frame time, unscaled frame time and
// game time, and the time scale to set, without reaching for the engine. With no engine every
// time reads 0 and setting the scale does nothing.
#pragma once

namespace platform {

class Time {
 public:
  /// Scaled seconds of this frame (at most Clock::kMaxFrameSeconds), or of this physics step
  /// while physics-step hooks run; 0 while the time scale is 0.
  static float FrameSeconds();
  /// Real seconds of this frame, whatever the time scale: for what runs on while the game pauses.
  static float UnscaledFrameSeconds();
  /// Seconds of one physics step: 0.02 × the time scale.
  static float StepSeconds();
  /// Scaled seconds since the game started.
  static double GameSeconds();
  /// Real seconds since the game started.
  static double RealSeconds();

  /// Sets the global time scale (≥ 0; 1 normal, 0 paused) and the physics-step length with it.
  static void SetScale(float scale);
};

}  // namespace platform
