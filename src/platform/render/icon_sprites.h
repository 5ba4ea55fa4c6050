// IconSprites: the coin, the five stat icons (Rate, Year, Range, Power, Income, each on a badge
// of its own colour) and the fist icons of ranks 1 to 5, whose colour and decoration rise with
// the rank. 128 pixels square. Read by SpriteAtlas.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

namespace platform {

class IconSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<SpriteDrawing>& out);
};

}  // namespace platform
