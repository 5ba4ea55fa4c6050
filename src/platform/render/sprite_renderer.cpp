// SpriteRenderer's fields.
#include "platform/render/sprite_renderer.h"

#include "platform/core/fields.h"

namespace platform {

// Adds the sprite and its tint after the base renderer's own fields.
void SpriteRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Field("sprite", sprite_);
  f.Field("color", color_);
}

}  // namespace platform
