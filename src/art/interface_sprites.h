// InterfaceSprites: the interface's own sprites: panels, buttons and bars (nine-slice, borders
// set), toggle tracks and handles, and the white glyphs (hand, pause, play, restart, next, lock,
// star, sound on and off). Sized for a 1080x1920 reference screen. Added to the sprite atlas by
// RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class InterfaceSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
