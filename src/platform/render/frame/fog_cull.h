// What the fog hides wholly. Past the fog's end a mesh is the horizon's colour all over, and so
// is whatever it hides there (the world's quads take the same fog), and below the horizon so is
// the clear colour behind it: leaving it out changes no pixel. That holds for a camera with no
// roll (the sky's horizon is a screen row) and a thing wholly below the eye.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/frame/draw_list.h"

namespace platform {

class FogCull {
 public:
  /// For the frame's camera and look; hides nothing without sky, fog or a level camera.
  static FogCull For(const DrawList& list);

  /// A sphere wholly past the fog's end and below the eye.
  bool Hides(glm::vec3 center, float radius) const;
  /// The same for everything inside a box.
  bool HidesBox(glm::vec3 lo, glm::vec3 hi) const;

 private:
  bool on_ = false;
  glm::vec3 eye_{0.0f};
  float from_ = 0;  // past this, wholly fog
};

}  // namespace platform
