/*
 * Turns real frame seconds into scaled game time: BeginFrame banks it in an accumulator, and each
 * true from TakePhysicsStep spends one step's length of it.
 */
#include "platform/core/clock.h"

#include <algorithm>

namespace platform {
namespace {
constexpr double kStepEpsilon = 1e-9;  // float steps summed in double: absorb rounding
}

void Clock::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  fixedDeltaTime_ = kBaseStepSeconds * timeScale_;
}

void Clock::BeginFrame(float realSeconds) {
  realSeconds = std::max(0.0f, realSeconds);
  unscaledDeltaTime_ = realSeconds;
  deltaTime_ = std::min(realSeconds * timeScale_, kMaxFrameSeconds);
  time_ += deltaTime_;
  realTime_ += realSeconds;
  accumulator_ += deltaTime_;
  ++frameCount_;
}

bool Clock::TakePhysicsStep() {
  if (timeScale_ <= 0.0f || fixedDeltaTime_ <= 0.0f) {
    // Drop banked time while paused, so resuming does not start with leftover steps.
    accumulator_ = 0;
    return false;
  }
  if (accumulator_ + kStepEpsilon < fixedDeltaTime_) return false;
  accumulator_ -= fixedDeltaTime_;
  fixedTime_ += fixedDeltaTime_;
  return true;
}

}  // namespace platform
