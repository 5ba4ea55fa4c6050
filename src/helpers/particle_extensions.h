// ParticleExtensions: give a particle effect a constant start colour.
#pragma once

#include "platform/core/color.h"
#include "platform/render/particle_effect.h"

namespace Velka::Helpers {

class ParticleExtensions {
 public:
  static void ChangeColor(platform::ParticleEffect& ps, platform::Color c) { ps.SetStartColor(c); }
};

}  // namespace Velka::Helpers
