// The head skins. Features are placed by longitude (degrees from the face towards the
// character's left) and latitude (degrees above the head's middle), so they land where the
// sphere puts them; they are drawn large, as a head covers few pixels in play.
#include "art/character_sprites.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

constexpr int kWidth = 128;  // once around the head
constexpr int kHeight = 64;  // chin pole to crown pole
constexpr float kPi = 3.14159265f;

// Pixel of a point on the head: `lon` degrees from the front, `lat` degrees up from the middle.
vec2 At(float lon, float lat) {
  return {kWidth * (0.25f + lon / 360.0f), kHeight * (90.0f - lat) / 180.0f};
}

// Fills everything above the line `lat(lon)` around the head (hair or a cap), wrapping once.
S Above(float (*lat)(float)) {
  std::vector<vec2> points;
  for (int i = 0; i <= 32; ++i) {
    const float lon = -90.0f + 360.0f * static_cast<float>(i) / 32.0f;
    points.push_back(At(lon, lat(lon)));
  }
  points.push_back({kWidth + 2.0f, -2.0f});
  points.push_back({-2.0f, -2.0f});
  return S::Polygon(points);
}

// A band around the head `width` pixels tall, centred on the line `lat(lon)`.
S Band(float (*lat)(float), float width) {
  S band = S::Segment(At(-90.0f, lat(-90.0f)), At(-80.0f, lat(-80.0f)), width);
  for (int i = 1; i < 36; ++i) {
    const float a = -90.0f + 10.0f * static_cast<float>(i);
    band = band.Union(S::Segment(At(a, lat(a)), At(a + 10.0f, lat(a + 10.0f)), width));
  }
  return band;
}

// A stripe of even width along the meridian `lon`, from `fromLat` up to the crown: nearer the
// pole the same width spans more longitude.
S Crest(float lon, float fromLat) {
  constexpr float kHalfWidthDeg = 13.0f;
  std::vector<vec2> left, right;
  for (int i = 0; i <= 12; ++i) {
    const float lat = fromLat + (90.0f - fromLat) * static_cast<float>(i) / 12.0f;
    const float c = std::max(std::cos(lat * kPi / 180.0f), 0.01f);
    const float half = std::min(90.0f, kHalfWidthDeg / c);
    left.push_back(At(lon - half, lat));
    right.push_back(At(lon + half, lat));
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return S::Polygon(left);
}

void Skin(P& p, Color skin) {
  p.Fill(S::RoundRect({-1, -1}, {kWidth + 1.0f, kHeight + 1.0f}, 0), skin);
}

// Low at the back of the neck, high on the forehead.
float RunnerHairline(float lon) { return 8.0f + 30.0f * std::cos(lon * kPi / 180.0f); }
// Tilted: over the forehead, lower behind.
float Headband(float lon) { return 40.0f + 10.0f * std::cos(lon * kPi / 180.0f); }

void RunnerHead(P& p) {
  const Color ink = P::Hex(0x2B1B14);
  Skin(p, P::Hex(0xF2C29B));
  p.Fill(Above(RunnerHairline), P::Hex(0x5A3620));
  // Two tufts over the forehead break the hairline.
  p.Fill(S::Ellipse(At(-12, 36), {5, 3}).Union(S::Ellipse(At(10, 35), {5, 3})), P::Hex(0x5A3620));
  p.Fill(Band(Headband, 5), P::Hex(0xE53935));
  // The knot's tails hang at the back.
  p.Fill(S::Segment(At(176, 30), At(168, 6), 3).Union(S::Segment(At(184, 30), At(194, 8), 3)),
         P::Hex(0xE53935));
  for (float side : {-1.0f, 1.0f}) {
    p.Fill(S::Ellipse(At(side * 17, 4), {2.2f, 3.0f}), ink);
    p.Fill(S::Segment(At(side * 23, 17), At(side * 11, 18), 1.6f), ink);
    p.Fill(S::Ellipse(At(side * 27, -10), {3.5f, 2}), P::Hex(0xFF8A80, 0.45f), 2);
  }
  p.Fill(S::Arc(At(0, -6), 5.5f, 1.8f, 25, 155), P::Hex(0x9A3B2E));
}

void FighterHead(P& p) {
  const Color ink = P::Hex(0x1C1020);
  Skin(p, P::Hex(0x8CBD5C));
  // A crest from the brow back over the crown to the nape.
  p.Fill(Crest(0, 40).Union(Crest(180, -5)), P::Hex(0x2A1533));
  for (float side : {-1.0f, 1.0f}) {
    p.Fill(S::Ellipse(At(side * 16, 3), {2.6f, 2.4f}), P::Hex(0xFFF4D6));
    p.Fill(S::Circle(At(side * 15, 2), 1.4f), ink);
    // Brows slanting down to the nose: a scowl.
    p.Fill(S::Segment(At(side * 27, 16), At(side * 7, 9), 2.4f), ink);
  }
  p.Fill(S::Arc(At(0, -26), 6, 2, 215, 325), ink);
}

}  // namespace

void CharacterSprites::Append(std::vector<SpriteDrawing>& out) {
  out.push_back({"runner_head", kWidth, kHeight, glm::vec4(0.0f), RunnerHead});
  out.push_back({"fighter_head", kWidth, kHeight, glm::vec4(0.0f), FighterHead});
}
