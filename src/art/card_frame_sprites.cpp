// A frame is a band with a transparent middle, so the card's own face shows through. Corner
// ornaments stay inside the border (kBorder) and band lines run straight, so slicing only
// stretches straight lines.
#include "art/card_frame_sprites.h"

#include <string>

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

// Paints five nine-slice card frames, one for each rarity, and adds them to a list of sprites.
// Frame cuts an inner rounded rectangle out of an outer one and layers ink, gradient, bevel and
// lines around that ring; corner ornaments go on last and cover the lines beneath. Corners runs
// one ornament routine four times with a mirrored direction, so a single formula places all four
// symmetrically.
constexpr int kWidth = 192, kHeight = 256;
constexpr float kBorder = 64.0f;

struct Rarity {
  const char* name;
  Color light, dark, ink, gem;
  int ornament;  // 0 plain .. 4 richest
};

void Corners(const std::function<void(vec2, vec2)>& at) {
  // Each corner's point and the direction into the card.
  at({0, 0}, {1, 1});
  at({kWidth, 0}, {-1, 1});
  at({0, kHeight}, {1, -1});
  at({kWidth, kHeight}, {-1, -1});
}

void Frame(P& p, const Rarity& r) {
  // The richest frame is set further in, leaving room for its glow. The other bands widen with the
  // ornament, from 12 pixels for Common to 15 for Epic.
  const float inset = r.ornament == 4 ? 8.0f : 4.0f;
  const float band = r.ornament == 4 ? 16.0f : 12.0f + static_cast<float>(r.ornament);
  const S outer = S::RoundRect({inset, inset}, {kWidth - inset, kHeight - inset}, 22);
  const S inner = S::RoundRect({inset + band, inset + band},
                               {kWidth - inset - band, kHeight - inset - band}, 12);
  const S ring = outer.Subtract(inner);
  if (r.ornament == 4) p.Fill(ring.Grown(2), P::Hex(0xFFE680, 0.8f), 12);  // outer glow
  p.Fill(ring.Grown(2.5f), r.ink);
  p.Fill(ring, P::Paint::Linear({0, 0}, r.light, {kWidth * 0.4f, kHeight}, r.dark));
  // Bevel: light on the outer edge, shade on the inner.
  p.Fill(outer.Outline(3).Intersect(ring), P::Hex(0xFFFFFF, 0.35f));
  p.Fill(inner.Outline(3).Intersect(ring), P::Hex(0x000000, 0.2f));
  if (r.ornament >= 1) {
    const float at = inset + band + 6;
    p.Fill(S::RoundRect({at, at}, {kWidth - at, kHeight - at}, 8).Outline(2.5f), r.light);
  }
  if (r.ornament >= 3) {
    const float at = inset + band + 12;
    p.Fill(S::RoundRect({at, at}, {kWidth - at, kHeight - at}, 6).Outline(1.5f),
           Color(r.light.r, r.light.g, r.light.b, 0.7f));
  }
  if (r.ornament >= 2) {
    Corners([&](vec2 corner, vec2 in) {
      // For Epic this is 4 + 7.5 + 4 = 15.5 pixels from both edges. Its diamond of 13 plus 2 of
      // ink spans 0.5 to 30.5, inside the canvas and the 64 pixel border that slicing leaves
      // unstretched.
      const vec2 c = corner + in * (inset + band * 0.5f + 4.0f);
      const float size = r.ornament >= 3 ? 13.0f : 9.0f;
      if (r.ornament == 4) {
        // Flourish: two arcs hugging the corner, and a star gem.
        p.Fill(S::Circle(c, 22).Outline(4).Intersect(
                   S::RoundRect(glm::min(c, c + in * 40.0f), glm::max(c, c + in * 40.0f), 0)),
               r.ink);
        p.Fill(S::Circle(c, 21).Outline(2.5f).Intersect(
                   S::RoundRect(glm::min(c, c + in * 40.0f), glm::max(c, c + in * 40.0f), 0)),
               r.light);
        const S star = S::Star(c, 4, 18, 6);
        p.Fill(star.Grown(2), r.ink);
        p.Fill(star, P::Paint::Radial(c, P::Hex(0xFFFFFF), c + vec2(14, 0), r.gem));
        return;
      }
      // Legendary has already returned, so the diamond is Epic's and the circle Rare's.
      const S gem = r.ornament >= 3 ? S::Polygon({c + vec2(0, -size), c + vec2(size, 0),
                                                  c + vec2(0, size), c + vec2(-size, 0)})
                                    : S::Circle(c, size);
      p.Fill(gem.Grown(2), r.ink);
      // The highlight is offset to the upper left at all four corners instead of following `in`,
      // so the gems share one light direction.
      p.Fill(gem, P::Paint::Radial(c - vec2(size * 0.3f), P::Hex(0xFFFFFF), c + size, r.gem));
    });
  }
}

}  // namespace

void CardFrameSprites::Append(std::vector<SpriteDrawing>& out) {
  const Rarity rarities[] = {
      {"Common", P::Hex(0xD3D8DF), P::Hex(0x8C949F), P::Hex(0x4A515B), P::Hex(0xB0B6BF), 0},
      {"Uncommon", P::Hex(0x8CEB86), P::Hex(0x33A040), P::Hex(0x1B5E24), P::Hex(0x5FD46A), 1},
      {"Rare", P::Hex(0x8DD0FF), P::Hex(0x2A74DA), P::Hex(0x123F80), P::Hex(0x4FA8FF), 2},
      {"Epic", P::Hex(0xD6A8FF), P::Hex(0x7A3AD8), P::Hex(0x3B1673), P::Hex(0xC070FF), 3},
      {"Legendary", P::Hex(0xFFEB90), P::Hex(0xE09A18), P::Hex(0x7A4A04), P::Hex(0xFF5A5A), 4},
  };
  for (const Rarity& r : rarities) {
    // Captured by copy because `rarities` is local to this function and would be gone if the
    // painter ran later.
    out.push_back(SpriteDrawing{std::string("card_frame_") + r.name, kWidth, kHeight,
                                glm::vec4(kBorder), [r](P& p) { Frame(p, r); }});
  }
}
