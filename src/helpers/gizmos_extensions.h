// GizmosExtensions: debug drawing of boxes and of a transform's axes, through the engine's debug
// shapes (recorded only while debug shapes are on).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/color.h"

namespace platform {
class Transform;
}

namespace Velka::Helpers {

class GizmosExtensions {
 public:
  /// Length of each axis line DrawVectorLines draws, in world units.
  static constexpr float kAxisLineLength = 0.1f;

  /// The twelve edges of the box centred on `pos` with edge lengths `scale` along its right, up
  /// and forward axes turned by `rot`.
  static void DrawCube(glm::vec3 pos, glm::vec3 scale, glm::quat rot,
                       platform::Color color = platform::Color::white());
  /// From the transform's position: blue along forward, red along forward turned 90° about up
  /// (its right), green along forward turned −90° about right (its up).
  static void DrawVectorLines(const platform::Transform& tr);
};

}  // namespace Velka::Helpers
