/*
 * Hands the Append functions of six sprite sets to the atlas, one after another; it passes on the
 * functions themselves and paints nothing, so a new set needs its own line here.
 */
#include "art/register_art_sprites.h"

#include "art/card_art_sprites.h"
#include "art/card_frame_sprites.h"
#include "art/character_sprites.h"
#include "art/face_sprites.h"
#include "art/icon_sprites.h"
#include "art/interface_sprites.h"
#include "platform/render/sprite_atlas.h"

void RegisterArtSprites() {
  platform::SpriteAtlas::AddSource(&InterfaceSprites::Append);
  platform::SpriteAtlas::AddSource(&IconSprites::Append);
  platform::SpriteAtlas::AddSource(&FaceSprites::Append);
  platform::SpriteAtlas::AddSource(&CardFrameSprites::Append);
  platform::SpriteAtlas::AddSource(&CardArtSprites::Append);
  platform::SpriteAtlas::AddSource(&CharacterSprites::Append);
}
