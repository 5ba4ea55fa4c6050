// Each axis reads the same noise line at its own place, far enough apart that the six axes do
// not move together.
#include "platform/rig/noise_profile.h"

#include "platform/core/fields.h"
#include "platform/rig/perlin_noise.h"

namespace platform {
namespace {

// Start points on the noise line, one per axis; off the whole numbers, where the noise is 0.
constexpr double kAxisStart[6] = {17.31, 53.77, 91.13, 131.59, 173.41, 211.97};

float Axis(double noiseTime, float amplitude, float frequency, int axis) {
  if (amplitude == 0) return 0;
  return amplitude *
         PerlinNoise::Sample(noiseTime * static_cast<double>(frequency) + kAxisStart[axis]);
}

}  // namespace

NoiseProfile::Offset NoiseProfile::Sample(double noiseTime) const {
  Offset o;
  for (int i = 0; i < 3; ++i) {
    o.position[i] = Axis(noiseTime, positionAmplitude[i], positionFrequency[i], i);
    o.rotation[i] = Axis(noiseTime, rotationAmplitude[i], rotationFrequency[i], i + 3);
  }
  return o;
}

void NoiseProfile::Describe(Fields& f) {
  f.Field("positionAmplitude", positionAmplitude);
  f.Field("positionFrequency", positionFrequency);
  f.Field("rotationAmplitude", rotationAmplitude);
  f.Field("rotationFrequency", rotationFrequency);
}

}  // namespace platform
