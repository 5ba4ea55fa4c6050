// SpriteDrawing: one sprite of the atlas as its drawers describe it: name, size in pixels,
// nine-slice borders and the function that paints it. Made by the sprite sets added to the
// atlas (the engine's own shapes and the game's art), read once by SpriteAtlas.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/render/sprite_painter.h"

namespace platform {

struct SpriteDrawing {
  std::string name;
  int width = 0, height = 0;
  glm::vec4 border{0.0f};  // left, bottom, right, top, in pixels
  std::function<void(SpritePainter&)> draw;
};

}  // namespace platform
