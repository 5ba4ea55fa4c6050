// CameraNoise: a camera rig's noise channel, a plain record authored inside the rig. Game code
// raises the two gains for a moment to shake the view and sets them back for the steady tremble;
// the rig system reads them every frame, so a change shows in the same frame.
#pragma once

#include "platform/rig/noise_profile.h"

namespace platform {

class Fields;

struct CameraNoise {
  /// Scales every amplitude of the profile; 0 holds the view still.
  float amplitudeGain = 0;
  /// Scales how fast noise time runs; a change bends the pace without a jump in the view.
  float frequencyGain = 1;
  NoiseProfile profile;

  /// Runs noise time on by `seconds` × frequencyGain (called by the rig system each frame).
  void Advance(float seconds);
  /// Noise time so far: scaled seconds, each weighted by the frequency gain of its frame.
  double noiseTime() const { return noiseTime_; }
  /// The offset at `noiseTime` with the current amplitude gain: within ±amplitude × gain per axis.
  NoiseProfile::Offset At(double noiseTime) const;
  NoiseProfile::Offset Current() const { return At(noiseTime_); }

  void Describe(Fields& fields);

 private:
  double noiseTime_ = 0;
};

}  // namespace platform
