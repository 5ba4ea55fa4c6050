// IconSprites: the coin, the five stat icons (Rate, Year, Range, Power, Income, each on a badge
// of its own colour) and the fist icons of ranks 1 to 5, whose colour and decoration rise with
// the rank. 128 pixels square. Added to the sprite atlas by RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class IconSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
