// CardFrameSprites: the frames of the upgrade cards, one per rarity (Common grey, Uncommon green,
// Rare blue, Epic purple, Legendary gold), ornament rising with the rarity. Nine-slice: every
// ornament sits in the corners so any card size keeps it whole. Added to the sprite atlas by
// RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class CardFrameSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
