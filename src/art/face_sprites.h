// FaceSprites: the emoji faces shown after a level: three happy (smile, grin, heart eyes) and
// three sad (frown, worried with a tear, crying). 128 pixels square. Added to the sprite atlas
// by RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class FaceSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
