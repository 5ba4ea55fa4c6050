// CardFrameSprites: the frames of the upgrade cards, one per rarity (Common grey, Uncommon green,
// Rare blue, Epic purple, Legendary gold), ornament rising with the rarity. Nine-slice: every
// ornament sits in the corners so any card size keeps it whole. Read by SpriteAtlas.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

namespace platform {

class CardFrameSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<SpriteDrawing>& out);
};

}  // namespace platform
