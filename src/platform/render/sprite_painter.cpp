// Coverage from the signed distance: a linear ramp `softness` pixels wide centred on the edge,
// smoothed for the wide ramps of shadows. Blending is source-over in premultiplied colour.
#include "platform/render/sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

// Rasterises signed-distance shapes onto a float canvas and converts it to bytes. Fill and Erase
// both go through Cover, which picks the pixels in reach and hands each one's coverage to a blend
// function; Shadow is a Fill with a moved shape and a wide ramp. Calls act on what earlier ones
// left, so their order matters. CopyTo reads through Pixel, which undoes the premultiplication.
Color Mix(Color x, Color y, float t) {
  return Color::LerpUnclamped(x, y, std::clamp(t, 0.0f, 1.0f));
}

// Clamping first keeps the cast in range; rounding is to the nearest, so 0.5 gives 127.5 and then
// 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SpritePainter::Paint SpritePainter::Paint::Linear(glm::vec2 from, Color a, glm::vec2 to, Color b) {
  Paint p(a);
  p.kind = Kind::Linear;
  p.b = b;
  p.from = from;
  p.to = to;
  return p;
}

SpritePainter::Paint SpritePainter::Paint::Radial(glm::vec2 centre, Color inner, glm::vec2 rim,
                                                  Color outer) {
  Paint p = Linear(centre, inner, rim, outer);
  p.kind = Kind::Radial;
  return p;
}

Color SpritePainter::Paint::At(glm::vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return a;
    case Kind::Linear: {
      const glm::vec2 d = to - from;
      const float len2 = glm::dot(d, d);
      // Projects the point onto the gradient line: from (0, 0) to (0, 10), point (3, 4) gives 40 /
      // 100 = 0.4. Coinciding ends give the first colour instead of a division by zero.
      return Mix(a, b, len2 > 0 ? glm::dot(p - from, d) / len2 : 0.0f);
    }
    case Kind::Radial: {
      const float r = glm::length(to - from);
      return Mix(a, b, r > 0 ? glm::length(p - from) / r : 0.0f);
    }
  }
  return a;
}

SpritePainter::SpritePainter(int width, int height) : width_(width), height_(height) {
  // Checked before the allocation, where a negative size would convert to a huge unsigned one.
  if (width <= 0 || height <= 0) throw std::invalid_argument("a sprite needs a positive size");
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), glm::vec4(0.0f));
}

template <typename Blend>
void SpritePainter::Cover(const SdfShape& shape, float softness, Blend blend) {
  // The lower limit keeps the division by the ramp finite when softness is zero.
  const float ramp = std::max(softness, 0.01f);
  // Half the ramp lies outside the edge, and one more pixel is margin. Pixels beyond this are not
  // visited, so a shape's box must enclose it or its edge is cut off.
  const float reach = ramp * 0.5f + 1.0f;
  const int x0 = std::max(0, static_cast<int>(std::floor(shape.boxMin().x - reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(shape.boxMin().y - reach)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(shape.boxMax().x + reach)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(shape.boxMax().y + reach)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Coverage is 0.5 on the edge; with a ramp of 1, a distance of 0.25 gives 0.25 and -0.5
      // gives 1.
      float c = std::clamp(0.5f - shape.At(p) / ramp, 0.0f, 1.0f);
      if (ramp > 1.5f) c = c * c * (3.0f - 2.0f * c);  // wide ramps look softer smoothed
      if (c <= 0.0f) continue;
      blend(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)],
            p, c);
    }
  }
}

void SpritePainter::Fill(const SdfShape& shape, const Paint& paint, float softness) {
  Cover(shape, softness, [&](glm::vec4& dst, glm::vec2 p, float c) {
    const Color s = paint.At(p);
    const float a = s.a * c;
    // Colour is multiplied by the final alpha to match the canvas: paint alpha 0.5 at coverage 0.5
    // adds a quarter and keeps three quarters of what was there.
    dst = glm::vec4(s.r * a, s.g * a, s.b * a, a) + dst * (1.0f - a);
  });
}

void SpritePainter::Shadow(const SdfShape& shape, glm::vec2 offset, float blur, Color color) {
  // The ramp straddles the edge, so a blur of 4 needs a softness of 8 to reach 4 pixels each way.
  Fill(shape.Translated(offset), color, std::max(1.0f, blur * 2.0f));
}

void SpritePainter::Erase(const SdfShape& shape, float softness) {
  // Scaling all four channels together keeps the pixel premultiplied.
  Cover(shape, softness, [](glm::vec4& dst, glm::vec2, float c) { dst *= 1.0f - c; });
}

glm::vec4 SpritePainter::Pixel(int x, int y) const {
  // Reading outside the canvas as transparent lets CopyTo sample neighbours of border pixels
  // without its own checks.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
  const glm::vec4 v =
      pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  if (v.a <= 0.0f) return glm::vec4(0.0f);
  return glm::vec4(glm::vec3(v) / v.a, v.a);
}

void SpritePainter::CopyTo(std::vector<uint8_t>& atlas, int atlasWidth, int x, int y) const {
  for (int row = 0; row < height_; ++row) {
    for (int col = 0; col < width_; ++col) {
      glm::vec4 c = Pixel(col, row);
      // Tested as a byte, so an alpha too faint to survive rounding also counts as transparent.
      if (Byte(c.a) == 0) {
        // Borrow the colour of the most covered neighbour, keeping alpha zero.
        float best = 0.0f;
        glm::vec3 rgb(0.0f);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const glm::vec4 n = Pixel(col + dx, row + dy);
            // On a tie the first neighbour scanned wins; with no coverage around, the colour stays
            // black.
            if (n.a > best) {
              best = n.a;
              rgb = glm::vec3(n);
            }
          }
        }
        c = glm::vec4(rgb, 0.0f);
      }
      // The caller must pass an atlas with room for the whole canvas at (x, y).
      uint8_t* out = &atlas[(static_cast<size_t>(y + row) * static_cast<size_t>(atlasWidth) +
                             static_cast<size_t>(x + col)) *
                            4];
      out[0] = Byte(c.r);
      out[1] = Byte(c.g);
      out[2] = Byte(c.b);
      out[3] = Byte(c.a);
    }
  }
}

Color SpritePainter::Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

}  // namespace platform
