// The fist is one drawing shared by the Power stat and the ranks; ranks differ by metal, wrist
// band, stars and a glow, so they stay apart even when shown small.
#include "art/icon_sprites.h"

#include <string>

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

constexpr int kIconSize = 128;
const vec2 kCentre(64, 64);
const Color kShadow = P::Hex(0x0B1020, 0.35f);

// Draws a coin of any size: offsets and widths are fractions of `r`, so the full icon (58) and the
// small coin beside the stack (22) share this code.
void Coin(P& p, vec2 c, float r) {
  const S rim = S::Circle(c, r);
  p.Shadow(rim, {0, r * 0.07f}, r * 0.07f, kShadow);
  // Taking `r` from a vector takes it from both coordinates, so the gradient runs diagonally. For
  // the full icon it goes from (6, 6) to (122, 122).
  p.Fill(rim, P::Paint::Linear(c - r, P::Hex(0xF0B22A), c + r, P::Hex(0xB5740A)));
  const S body = S::Circle(c, r * 0.84f);
  p.Fill(body, P::Paint::Radial(c - r * 0.35f, P::Hex(0xFFEB8A), c + r * 0.6f, P::Hex(0xF4A91C)));
  p.Fill(S::Circle(c, r * 0.68f).Outline(r * 0.07f), P::Hex(0xD48A12, 0.8f));
  const S star = S::Star(c + vec2(0, r * 0.04f), 5, r * 0.4f, r * 0.18f).Grown(r * 0.03f);
  // A darker copy slightly lower, painted first, shows under the star as its thickness.
  p.Fill(star.Translated({0, r * 0.05f}), P::Hex(0xC27C0C));
  p.Fill(star, P::Hex(0xFFD54A));
  // Shine: a bright sliver at the upper left and a glint.
  p.Fill(S::Ellipse(c + vec2(-r * 0.36f, -r * 0.42f), {r * 0.3f, r * 0.12f})
             .Rotated(-35, c + vec2(-r * 0.36f, -r * 0.42f)),
         P::Hex(0xFFFFFF, 0.6f));
  p.Fill(S::Circle(c + vec2(-r * 0.62f, -r * 0.12f), r * 0.06f), P::Hex(0xFFFFFF, 0.55f));
}

// Paints the round ground of a stat icon. Call it before the symbol, since its opaque disc covers
// what is already there.
void Badge(P& p, Color light, Color dark) {
  const S badge = S::Circle(kCentre, 58);
  p.Shadow(badge, {0, 3}, 3, kShadow);
  p.Fill(badge, P::Paint::Radial({48, 40}, light, {96, 100}, dark));
  p.Fill(badge.Outline(5).Intersect(badge), dark);
  p.Fill(S::Ellipse({64, 30}, {38, 16}), P::Hex(0xFFFFFF, 0.16f));
}

void Symbol(P& p, const S& shape, const P::Paint& paint) {
  p.Shadow(shape, {0, 3}, 3, P::Hex(0x000000, 0.3f));
  p.Fill(shape, paint);
}

// The gradient is fixed to sprite heights 16 to 112, not to a shape, so a symbol takes its shade
// from where it sits.
const P::Paint kWhite = P::Paint::Linear({0, 16}, P::Hex(0xFFFFFF), {0, 112}, P::Hex(0xE8EEF6));

// `light` to `dark` shades the skin from top to bottom, `ink` outlines the parts, and `band` to
// `bandDark` shades the wrist band. The looks below are filled by position, so the order of the
// fields matters.
struct FistLook {
  Color light, dark, ink, band, bandDark;
};

// A clenched fist seen from the front, knuckles up, fitted in the 128 box then scaled about the
// centre by `scale`.
void Fist(P& p, const FistLook& look, float scale, vec2 shift) {
  // Wraps a shape in a scaled and shifted one. A sprite point is mapped back into the unscaled
  // box, and the distance found there is multiplied by `scale` to be in pixels again; the bounds
  // are mapped forwards. With scale 0.72 and shift (0, 2), the corner (32, 46) lands at about (41,
  // 53). `s` is captured by value because the returned shape outlives the call, and `scale` must
  // be above zero.
  auto place = [&](const S& s) {
    return S(
        [s, scale, shift](vec2 q) { return s.At((q - shift - kCentre) / scale + kCentre) * scale; },
        (s.boxMin() - kCentre) * scale + kCentre + shift,
        (s.boxMax() - kCentre) * scale + kCentre + shift);
  };
  // Outlines are grown after placing, so their width has to be scaled here: 4 becomes 2.88 at
  // 0.72.
  const float ink = 4.0f * scale;
  // Palm, fingers and thumb share this one gradient, so their shades meet without a step.
  const P::Paint skin = P::Paint::Linear(kCentre + shift - vec2(0, 40 * scale), look.light,
                                         kCentre + shift + vec2(0, 40 * scale), look.dark);
  const S palm = place(S::RoundRect({32, 46}, {96, 104}, 18));
  const S band = place(S::RoundRect({40, 98}, {88, 120}, 6));
  p.Shadow(palm.Union(band), {0, 4}, 4, kShadow);
  // Painting order builds the fist: the band first, the palm over its upper edge, the fingers over
  // the palm and the thumb across them. Each outline goes down just before its own fill, which
  // keeps the parts visibly separate.
  p.Fill(band.Grown(ink), look.ink);
  p.Fill(band, P::Paint::Linear(band.boxMin(), look.band, band.boxMax(), look.bandDark));
  p.Fill(palm.Grown(ink), look.ink);
  p.Fill(palm, skin);
  for (int i = 0; i < 4; ++i) {
    // Four fingers of 16 fill the palm's width exactly: they start at 32, 48, 64 and 80, and the
    // last ends at 96.
    const float x = 32.0f + 16.0f * static_cast<float>(i);
    const S finger = place(S::RoundRect({x, 28}, {x + 16, 68}, 8));
    p.Fill(finger.Grown(ink), look.ink);
    p.Fill(finger, skin);
    p.Fill(place(S::Ellipse({x + 8, 36}, {4.5f, 3})), P::Hex(0xFFFFFF, 0.4f));
  }
  const S thumb = place(S::RoundRect({26, 64}, {76, 84}, 10));
  p.Fill(thumb.Grown(ink), look.ink);
  p.Fill(thumb, skin);
  p.Fill(place(S::Ellipse({46, 70}, {12, 3})), P::Hex(0xFFFFFF, 0.35f));
}

void CoinStack(P& p) {
  const Color edge = P::Hex(0xC9870F), face = P::Hex(0xFFD54A), ink = P::Hex(0x8A5A08);
  // Stacked from the bottom up, at heights 90, 74 and 58, so that each coin overlaps the one
  // below. The middle one is pushed 6 to the right for an uneven pile.
  for (int i = 0; i < 3; ++i) {
    const float y = 90.0f - 16.0f * static_cast<float>(i);
    const float x = 56.0f + (i == 1 ? 6.0f : 0.0f);
    const S side = S::RoundRect({x - 26, y - 8}, {x + 26, y + 12}, 10);
    p.Shadow(side, {0, 3}, 3, P::Hex(0x000000, 0.3f));
    p.Fill(side.Grown(3), ink);
    p.Fill(side, edge);
    p.Fill(S::Ellipse({x, y - 4}, {26, 8}), face);
    p.Fill(S::Ellipse({x - 8, y - 6}, {8, 2.5f}), P::Hex(0xFFFFFF, 0.6f));
  }
  Coin(p, {92, 86}, 22);
}

void Hourglass(P& p) {
  const S glass = S::Polygon({{44, 32}, {84, 32}, {70, 64}, {84, 96}, {44, 96}, {58, 64}});
  Symbol(p, glass.Grown(2), kWhite);
  const Color sand = P::Hex(0xFFC83D);
  p.Fill(S::Polygon({{52, 42}, {76, 42}, {64, 58}}), sand);
  p.Fill(S::Polygon({{64, 74}, {78, 92}, {50, 92}}), sand);
  // The caps are painted last to hide the ends of the glass, which was grown past them by 2.
  const S caps = S::RoundRect({34, 20}, {94, 32}, 5).Union(S::RoundRect({34, 96}, {94, 108}, 5));
  Symbol(p, caps, P::Paint::Linear({0, 20}, P::Hex(0xFFE08A), {0, 108}, P::Hex(0xE0A53A)));
}

void Target(P& p) {
  // The parts are joined into one shape so that they get a single shadow and gradient, with no
  // seams where they overlap.
  S rings = S::Circle(kCentre, 30).Outline(9).Union(S::Circle(kCentre, 7));
  for (vec2 d : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)}) {
    const vec2 base = kCentre + d * 38.0f;
    const vec2 tip = kCentre + d * 52.0f;
    // `d` turned a quarter, used for the width of the arrow head. For `d` = (1, 0) the head has
    // its tip at (116, 64) and base corners at (102, 72) and (102, 56).
    const vec2 side(-d.y, d.x);
    rings = rings.Union(S::Segment(kCentre + d * 22.0f, base, 7))
                .Union(S::Polygon({tip, base + side * 8.0f, base - side * 8.0f}).Grown(1.5f));
  }
  Symbol(p, rings, kWhite);
}

void Stars(P& p, int count, Color fill) {
  const float spacing = 26.0f;
  // Centres the row on 64. One star sits at 64; four sit at 25, 51, 77 and 103. A fifth would push
  // the outer stars past the sprite's sides.
  const float left = 64.0f - spacing * static_cast<float>(count - 1) * 0.5f;
  for (int i = 0; i < count; ++i) {
    const vec2 c(left + spacing * static_cast<float>(i), 14);
    const S star = S::Star(c, 5, 12, 5.5f).Grown(1);
    p.Fill(star.Grown(2.5f), P::Hex(0x5A3A05));
    p.Fill(star, fill);
  }
}

SpriteDrawing Icon(std::string name, std::function<void(P&)> draw) {
  return SpriteDrawing{std::move(name), kIconSize, kIconSize, glm::vec4(0.0f), std::move(draw)};
}

}  // namespace

void IconSprites::Append(std::vector<SpriteDrawing>& out) {
  out.push_back(Icon("coin", [](P& p) { Coin(p, kCentre, 58); }));

  out.push_back(Icon("stat_Rate", [](P& p) {
    Badge(p, P::Hex(0xFFB547), P::Hex(0xE0660A));
    Symbol(p,
           S::Polygon({{74, 16}, {36, 70}, {60, 70}, {50, 112}, {92, 52}, {68, 52}, {82, 16}})
               .Grown(1.5f),
           P::Paint::Linear({0, 16}, P::Hex(0xFFFFFF), {0, 112}, P::Hex(0xFFF1A8)));
  }));
  out.push_back(Icon("stat_Year", [](P& p) {
    Badge(p, P::Hex(0xB48CFF), P::Hex(0x6236CF));
    Hourglass(p);
  }));
  out.push_back(Icon("stat_Range", [](P& p) {
    Badge(p, P::Hex(0x66BEFF), P::Hex(0x1C64D6));
    Target(p);
  }));
  out.push_back(Icon("stat_Power", [](P& p) {
    Badge(p, P::Hex(0xFF7A6E), P::Hex(0xC81E2B));
    // At 0.72, moved down 2, the fist's box rows 28 to 120 become about 40 to 106, inside the
    // badge.
    Fist(p,
         {P::Hex(0xFFFFFF), P::Hex(0xE3E9F2), P::Hex(0x7A1018), P::Hex(0xFFD54A), P::Hex(0xE09A1A)},
         0.72f, {0, 2});
  }));
  out.push_back(Icon("stat_Income", [](P& p) {
    Badge(p, P::Hex(0x5EDC8E), P::Hex(0x17924A));
    CoinStack(p);
  }));

  // Ranks: skin, bronze, silver, gold, crystal; bands and stars grow with them.
  const FistLook looks[5] = {
      {P::Hex(0xFFD7B5), P::Hex(0xE9A878), P::Hex(0x7A4A2A), P::Hex(0x9AA3AF), P::Hex(0x6E7783)},
      {P::Hex(0xF0B07A), P::Hex(0xB86B34), P::Hex(0x5A2E10), P::Hex(0x4F8DF0), P::Hex(0x2F5FC0)},
      {P::Hex(0xF4F7FA), P::Hex(0xA9B6C4), P::Hex(0x3C4654), P::Hex(0xE04A4A), P::Hex(0xA82828)},
      {P::Hex(0xFFF0A0), P::Hex(0xF0A818), P::Hex(0x7A4A04), P::Hex(0x9B5CF0), P::Hex(0x6A32C0)},
      {P::Hex(0xE9D6FF), P::Hex(0x9A5CF5), P::Hex(0x3A1670), P::Hex(0xFFD54A), P::Hex(0xE09A1A)},
  };
  for (int rank = 1; rank <= 5; ++rank) {
    // A copy, captured by value below, because the stored drawing outlives both the loop and the
    // local table.
    const FistLook look = looks[rank - 1];
    out.push_back(Icon("fist_" + std::to_string(rank), [look, rank](P& p) {
      // The glow and rays are painted before the fist so that they stay behind it.
      if (rank >= 4) {
        const Color glow = rank == 5 ? P::Hex(0xC890FF, 0.85f) : P::Hex(0xFFE070, 0.75f);
        p.Fill(S::Circle({64, 72}, 40), glow, 40);
      }
      if (rank == 5) {
        p.Fill(S::Star({64, 72}, 12, 62, 40), P::Hex(0xFFFFFF, 0.22f));
      }
      const float scale = rank >= 2 ? 0.82f : 0.8f;
      // Moving the fist down 10 leaves the top of the sprite for the stars. At 0.82 its fingers
      // start at about 44, and the band ends at about 120.
      Fist(p, look, scale, {0, 10});
      // One star fewer than the rank: none for rank 1, four for rank 5.
      if (rank >= 2) Stars(p, rank - 1, P::Hex(0xFFD54A));
      if (rank == 5) {
        for (vec2 c : {vec2(18, 58), vec2(110, 52), vec2(104, 104)}) {
          p.Fill(S::Star(c, 4, 9, 2.5f), P::Hex(0xFFFFFF, 0.95f));
        }
      }
    }));
  }
}
