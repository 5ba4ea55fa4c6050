// Material: how a renderer's surface looks: main colour, main texture by name and its tiling
// scale. Each renderer owns its materials (shared pointers, so a list taken from renderers, as
// the damage flash does, stays valid); a copied object gets copies of them.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/color.h"

namespace platform {

class Fields;

struct Material {
  Color color = Color::white();
  /// A texture the project draws at start-up ("" for none).
  std::string mainTexture;
  glm::vec2 mainTextureScale{1.0f, 1.0f};
  glm::vec2 mainTextureOffset{0.0f, 0.0f};

  bool operator==(const Material&) const = default;
  void Describe(Fields& fields);
};

}  // namespace platform
