// The timing functions every tween shares: the progress step of one frame and one random shake
// offset. Called by the value routine and the shake tween on the game thread.
#pragma once

#include "tweens/async_effector.h"

namespace AsyncOperands {

class AsyncEssentials {
 public:
  /// Progress added by one step of a pass: the effector's clock step (seconds) ÷ `duration`.
  /// Update and EndOfFrame use scaled frame time, FixedStep the physics-step length,
  /// UnscaledTime real frame time. A duration of 0 or less (or NaN) gives +∞: one step ends it.
  static float GetTimer(float duration, const AsyncEffector& effector);
  /// sin(T·sharpness + r1)·(r2 + intensity): T scaled game seconds, r1 then r2 uniform in [0, 1].
  static float GetShake(float sharpness, float intensity);
};

}  // namespace AsyncOperands
