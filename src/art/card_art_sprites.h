// CardArtSprites: the emblems of the upgrade cards, card_art_0 to card_art_25, one object per
// card in catalogue order (gloves, training gear, punches, guards, trophies), each on a medallion
// in its card's rarity colour whose ornament rises with the rarity. 128 pixels square, drawn to
// sit inside a card frame. Added to the sprite atlas by RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class CardArtSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
