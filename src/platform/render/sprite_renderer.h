// SpriteRenderer: draws a sprite as a flat quad in the world (icons on floating messages), tinted
// by its colour.
#pragma once

#include "platform/core/asset_ref.h"
#include "platform/core/color.h"
#include "platform/render/renderer.h"

namespace platform {

class SpriteRenderer : public Renderer {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  void Describe(Fields& fields) override;

 private:
  SpriteRef sprite_;
  Color color_ = Color::white();
};

}  // namespace platform
