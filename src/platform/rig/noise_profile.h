// NoiseProfile: the shape of a camera rig's tremble, a plain record authored inside the rig's
// noise channel. Each of the six axes (position x, y, z in the camera's own axes; rotation about
// x, y, z in degrees) has an amplitude and a frequency in swings per second of noise time.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Fields;

struct NoiseProfile {
  /// What the profile adds to a pose: a move along the camera's own axes and Euler degrees.
  struct Offset {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
  };

  glm::vec3 positionAmplitude{0.05f, 0.05f, 0.0f};
  glm::vec3 positionFrequency{6.0f, 7.3f, 5.1f};
  glm::vec3 rotationAmplitude{0.5f, 0.5f, 0.3f};
  glm::vec3 rotationFrequency{5.7f, 6.6f, 4.4f};

  /// The offset at `noiseTime` (seconds scaled by the frequency gain), each axis within
  /// ±amplitude. A pure function: the same time gives the same offset.
  Offset Sample(double noiseTime) const;

  void Describe(Fields& fields);
};

}  // namespace platform
