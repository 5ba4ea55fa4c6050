// Noise time is accumulated rather than taken as game time × frequency gain, so a shake that
// changes the gain late in a level does not leap to a far part of the noise.
#include "platform/rig/camera_noise.h"

#include "platform/core/fields.h"

namespace platform {

void CameraNoise::Advance(float seconds) {
  noiseTime_ += static_cast<double>(seconds) * static_cast<double>(frequencyGain);
}

NoiseProfile::Offset CameraNoise::At(double noiseTime) const {
  if (amplitudeGain == 0) return {};
  NoiseProfile::Offset o = profile.Sample(noiseTime);
  o.position *= amplitudeGain;
  o.rotation *= amplitudeGain;
  return o;
}

void CameraNoise::Describe(Fields& f) {
  f.Field("amplitudeGain", amplitudeGain);
  f.Field("frequencyGain", frequencyGain);
  f.Field("profile", profile);
}

}  // namespace platform
