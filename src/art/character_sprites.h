// CharacterSprites: the skins wrapped around the characters' head meshes: the runner's (hair
// under a red headband, a friendly face) and a fighter's (green skin, a dark crest, a scowl).
// Laid out as the head mesh's texture: u once around from the right side through the face
// (u = 0.25) to the back, v from chin to crown; the lowest rows are plain skin for the neck,
// nose and ears. Added to the sprite atlas by RegisterArtSprites.
#pragma once

#include <vector>

#include "platform/render/sprite_drawing.h"

class CharacterSprites {
 public:
  /// Adds this set's drawings to `out`, in a fixed order.
  static void Append(std::vector<platform::SpriteDrawing>& out);
};
