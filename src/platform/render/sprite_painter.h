// SpritePainter: a small raster canvas for drawing one sprite. Shapes (SdfShape) are filled with a
// solid colour or a gradient, anti-aliased over a pixel, or blurred into soft shadows and glows;
// the result is copied into the atlas. Keeps premultiplied float colour while drawing so layers
// blend exactly; writes straight 8-bit RGBA. Used by the sprite drawings of the atlas.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/sdf_shape.h"

namespace platform {

class SpritePainter {
 public:
  /// A fill: one colour, a linear gradient from `from` to `to`, or a radial one out from `from`
  /// with `to` on its rim.
  struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color a, b;
    glm::vec2 from{0.0f}, to{0.0f};

    Paint(Color c) : a(c), b(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(glm::vec2 from, Color a, glm::vec2 to, Color b);
    static Paint Radial(glm::vec2 centre, Color inner, glm::vec2 rim, Color outer);
    Color At(glm::vec2 p) const;
  };

  SpritePainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  /// Draws `shape` over what is there. `softness` is the width of the edge ramp in pixels: 1 for
  /// a crisp anti-aliased edge, more for glows.
  void Fill(const SdfShape& shape, const Paint& paint, float softness = 1.0f);
  /// A blurred copy of `shape`, moved by `offset`, spread over about `blur` pixels either side.
  void Shadow(const SdfShape& shape, glm::vec2 offset, float blur, Color color);
  /// Makes `shape` transparent again (cuts holes).
  void Erase(const SdfShape& shape, float softness = 1.0f);

  /// The straight-alpha colour of a pixel (0..1), for tests.
  glm::vec4 Pixel(int x, int y) const;
  /// Writes the canvas as straight 8-bit RGBA into `atlas` (rows from the top, `atlasWidth` wide)
  /// at (x, y). Fully transparent pixels take the colour of a visible neighbour, so filtering at
  /// the edges does not darken them.
  void CopyTo(std::vector<uint8_t>& atlas, int atlasWidth, int x, int y) const;

  /// A colour from 0xRRGGBB.
  static Color Hex(uint32_t rgb, float alpha = 1.0f);

 private:
  template <typename Blend>
  void Cover(const SdfShape& shape, float softness, Blend blend);

  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace platform
