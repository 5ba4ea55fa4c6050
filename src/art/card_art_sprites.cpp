// Every emblem is its object over a rarity medallion: the medallion carries the rarity, so the
// objects keep their own colours, except the gloves, whose metal climbs with the rarity too.
// Objects are outlined in a dark ink so they read on any medallion and when shown small.
#include "art/card_art_sprites.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

// Builds 26 square drawings, one for each row of the emblem table at the end, and adds them to a
// list as named sprites with a painter callback. A callback paints three layers: the medallion for
// the row's tier, the row's object, then glints for the top tier. Inked lays shadow, ink and paint
// for a single shape, while Glove draws through a Place, so one glove can be turned, shrunk and
// moved. Later fills cover earlier ones, so statement order decides what is in front. Coordinates
// are pixels from the top left, with y running down.
constexpr int kArtSize = 128;
const vec2 kCentre(64, 64);
const Color kShadow = P::Hex(0x0B1020, 0.35f);
const Color kShine = P::Hex(0xFFFFFF, 0.5f);

// `light` and `dark` are the ends of the disc's shading and `rim` its edge. Ornaments are chosen
// by comparing `level` with thresholds, so a higher tier keeps the kinds of ornament a lower one
// has.
struct Tier {
  Color light, dark, rim;
  int level;  // 0 Common .. 4 Legendary
};

const Tier kCommon{P::Hex(0xE4E8EE), P::Hex(0x9AA2AD), P::Hex(0x5C636D), 0};
const Tier kUncommon{P::Hex(0xA8F0A2), P::Hex(0x3AA648), P::Hex(0x1B5E24), 1};
const Tier kRare{P::Hex(0xA6DAFF), P::Hex(0x2F7ADF), P::Hex(0x123F80), 2};
const Tier kEpic{P::Hex(0xE0BCFF), P::Hex(0x8044DC), P::Hex(0x3B1673), 3};
const Tier kLegendary{P::Hex(0xFFE27A), P::Hex(0xE0680A), P::Hex(0x7A3404), 4};

// Level 1 brings the inner ring, 2 the four studs, 3 the rays, and 4 a glow and more rays. The
// disc would cover anything already in the middle, so this has to run before the object is drawn.
void Medallion(P& p, const Tier& t) {
  if (t.level >= 3) {
    // Rays behind the disc; the Legendary ones glow.
    const Color ray =
        t.level == 4 ? P::Hex(0xFFF6C0, 0.75f) : Color(t.light.r, t.light.g, t.light.b, 0.55f);
    if (t.level == 4) p.Fill(S::Circle(kCentre, 52), P::Hex(0xFFE070, 0.8f), 24);
    // The points reach 63 pixels from the centre, one short of the canvas edge. The notches go in
    // to 46, which the disc of radius 52 covers, so no gap opens between rays and disc.
    p.Fill(S::Star(kCentre, t.level == 4 ? 16 : 12, 63, 46), ray);
  }
  // Tiers with rays get a smaller disc, which leaves 11 pixels of ray showing; at radius 58 only 5
  // would be left.
  const float r = t.level >= 3 ? 52.0f : 58.0f;
  const S disc = S::Circle(kCentre, r);
  p.Shadow(disc, {0, 3}, 3, kShadow);
  p.Fill(disc, P::Paint::Radial({50, 42}, t.light, {96, 104}, t.dark));
  // The intersection keeps the rim within the disc, so the medallion's radius stays `r`.
  p.Fill(disc.Outline(4).Intersect(disc), t.rim);
  if (t.level >= 1) p.Fill(S::Circle(kCentre, r - 8).Outline(2), Color(1, 1, 1, 0.35f));
  if (t.level >= 2) {
    for (int i = 0; i < 4; ++i) {
      const float a = 45.0f + 90.0f * static_cast<float>(i);
      // Studs sit on the diagonals, 2 pixels in from the disc's edge. For Rare, `r` is 58, so the
      // first lands at 64 + 56 * 0.707, about (103.6, 103.6), and its dark backing of radius 6
      // ends 62 from the centre, still on the canvas.
      const vec2 at =
          kCentre + (r - 2) * vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
      p.Fill(S::Circle(at, 4.5f).Grown(1.5f), t.rim);
      p.Fill(S::Circle(at, 4.5f), t.light);
    }
  }
}

// Glints over the object of the richest cards.
void Sparkles(P& p, const Tier& t) {
  if (t.level < 4) return;
  for (vec2 c : {vec2(22, 26), vec2(106, 34), vec2(100, 104)}) {
    // The larger dark star underneath keeps the white glint readable over pale parts of the
    // object.
    p.Fill(S::Star(c, 4, 10, 2.5f).Grown(1.5f), P::Hex(0x7A4A04, 0.6f));
    p.Fill(S::Star(c, 4, 10, 2.5f), P::Hex(0xFFFFFF));
  }
}

// A part drawn in the 128 box about its centre, then scaled by `k`, turned by `deg` (clockwise)
// and moved by `shift`: lets one glove drawing serve upright, sideways and small.
struct Place {
  // The defaults leave a part unchanged. `k` has to be above zero: the shape version divides by
  // it, and a negative value would swap the corners of the bounding box.
  float k = 1.0f, deg = 0.0f;
  vec2 shift{0.0f};

  S operator()(const S& s) const {
    // A local copy lets the lambda capture a plain value instead of `this`, so the shape does not
    // depend on this Place still existing.
    const float scale = k;
    // The query point is mapped back into the unscaled drawing, and the distance found there is
    // multiplied by `scale` to be in canvas pixels again. Without that factor, Grown(4) on a
    // half-size shape would add only 2 pixels.
    const S scaled([s, scale](vec2 q) { return s.At((q - kCentre) / scale + kCentre) * scale; },
                   (s.boxMin() - kCentre) * scale + kCentre,
                   (s.boxMax() - kCentre) * scale + kCentre);
    return scaled.Rotated(deg, kCentre).Translated(shift);
  }
  // Must apply the same scale, turn and shift as the shape version, or gradient points would slide
  // off the shapes they colour. With {0.72, 90, {12, 0}}, the knuckle point (66, 18) is (2, -46)
  // from the centre, scales to (1.44, -33.12), turns to (33.12, 1.44) and ends at about (109.1,
  // 65.4): a glove turned by 90 points right.
  vec2 operator()(vec2 v) const {
    const float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
    const vec2 d = (v - kCentre) * k;
    return kCentre + vec2(c * d.x - s * d.y, s * d.x + c * d.y) + shift;
  }
};

// A glove's colours, used for the plain red and blue ones too. `cuff` is the light end of the
// cuff's gradient, which shares `dark` with the leather.
struct Metal {
  Color light, dark, ink, cuff;
};

const Metal kRed{P::Hex(0xFF7A6A), P::Hex(0xC41E2A), P::Hex(0x5E0A12), P::Hex(0xFFFFFF)};
const Metal kBlue{P::Hex(0x7CC4FF), P::Hex(0x1F5FD0), P::Hex(0x0E2A66), P::Hex(0xFFFFFF)};
const Metal kBronze{P::Hex(0xF6C08E), P::Hex(0xA65A22), P::Hex(0x4E260C), P::Hex(0xE8A060)};
const Metal kSilver{P::Hex(0xFFFFFF), P::Hex(0x98A6B6), P::Hex(0x323C4A), P::Hex(0xD8E0EA)};
const Metal kGold{P::Hex(0xFFF6B0), P::Hex(0xE8A010), P::Hex(0x6A3E02), P::Hex(0xFFD54A)};

// A boxing glove, knuckles up, thumb on the left, laced cuff below.
void Glove(P& p, const Metal& m, const Place& at) {
  const S mitt = at(S::RoundRect({36, 18}, {96, 84}, 28));
  const S thumb = at(S::Ellipse({36, 62}, {13, 21}).Rotated(-18, {36, 62}));
  const S cuff = at(S::RoundRect({44, 80}, {90, 110}, 8));
  // Mitt, thumb and cuff are joined before inking so a single outline runs around the whole glove,
  // with no ink between the parts.
  const S whole = mitt.Union(thumb).Union(cuff);
  // Grown and Outline work in canvas pixels after placing, so line widths have to be scaled by
  // hand. At `k` 0.38 the outline is about 1.5 pixels; left at 4 it would swamp a small glove.
  const float ink = 4.0f * at.k;
  // The offset does not go through `at`, so the shadow falls downwards however the glove is
  // turned.
  p.Shadow(whole, {0, 4}, 4, kShadow);
  p.Fill(whole.Grown(ink), m.ink);
  const P::Paint leather = P::Paint::Radial(at({52, 34}), m.light, at({92, 100}), m.dark);
  // The cuff is filled before the mitt because the two overlap between y 80 and 84, where the mitt
  // should be in front.
  p.Fill(cuff, P::Paint::Linear(at({44, 0}), m.cuff, at({90, 0}), m.dark));
  p.Fill(at(S::RoundRect({44, 92}, {90, 98}, 0)).Intersect(cuff), m.ink);
  p.Fill(mitt, leather);
  p.Fill(thumb, leather);
  // The thumb has the same leather as the mitt, so this line is what separates them. Clipping to
  // the mitt leaves it out where the thumb already borders the outer ink.
  p.Fill(thumb.Outline(2.5f * at.k).Intersect(mitt), Color(m.ink.r, m.ink.g, m.ink.b, 0.7f));
  p.Fill(at(S::Arc({66, 40}, 24, 3, 40, 140)), Color(m.ink.r, m.ink.g, m.ink.b, 0.45f));
  p.Fill(at(S::Ellipse({58, 32}, {14, 7}).Rotated(-25, {58, 32})), kShine);
}

// Lines start at `from` and trail back against `dir`, which must have length 1 because it is
// multiplied by pixel lengths. They are spread evenly about `from`: a count of 3 and a gap of 18
// give offsets -18, 0 and 18, with lengths 22, 14 and 22.
void SpeedLines(P& p, vec2 from, vec2 dir, int count, float gap) {
  const vec2 side(-dir.y, dir.x);
  for (int i = 0; i < count; ++i) {
    const float o = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * gap;
    const float len = i % 2 == 0 ? 22.0f : 14.0f;
    const vec2 a = from + side * o;
    p.Fill(S::Segment(a, a - dir * len, 6).Grown(1.5f), P::Hex(0x0B1020, 0.35f));
    p.Fill(S::Segment(a, a - dir * len, 6), P::Hex(0xFFFFFF));
  }
}

// An object outlined in ink, with a soft shadow.
void Inked(P& p, const S& shape, const P::Paint& paint, Color ink, float width = 3.5f) {
  // The grown ink goes under the paint, so only a border of `width` stays visible and the shape
  // keeps its full size.
  p.Shadow(shape, {0, 3}, 3, kShadow);
  p.Fill(shape.Grown(width), ink);
  p.Fill(shape, paint);
}

// Both ends have x 0, so the colour changes with height only. The heights are canvas positions,
// not relative to the shape.
P::Paint Down(float y0, Color a, float y1, Color b) {
  return P::Paint::Linear({0, y0}, a, {0, y1}, b);
}

const Color kInk = P::Hex(0x1E2430);
const Color kSteelLight = P::Hex(0xEEF2F6), kSteelDark = P::Hex(0x7A8796);

void Bandage(P& p) {
  const Color cream = P::Hex(0xFFF9EE), shade = P::Hex(0xE2D6C0), ink = P::Hex(0x6E5E44);
  // The loose end is drawn first so that the roll covers its left side and it seems to come from
  // behind.
  const S tail = S::Polygon({{54, 80}, {112, 88}, {108, 108}, {50, 96}});
  Inked(p, tail, Down(80, cream, 108, shade), ink, 3);
  for (float x : {68.0f, 82.0f, 96.0f}) {
    p.Fill(S::Segment({x, 84}, {x - 4, 100}, 1.5f).Intersect(tail), P::Hex(0xB8A888));
  }
  const vec2 c(54, 58);
  Inked(p, S::Circle(c, 32), P::Paint::Radial(c - 12.0f, cream, c + 30.0f, shade), ink);
  // Angles grow clockwise from the right, and an end above 360 carries the sweep past zero. From
  // 200 to 520 is 320 degrees, leaving a gap of 40 on the left that makes the ring read as a wound
  // layer.
  for (float r : {24.0f, 16.0f}) p.Fill(S::Arc(c, r, 2.5f, 200, 520), P::Hex(0xB8A888));
  p.Fill(S::Circle(c, 8), P::Hex(0x8A7A5E));
  p.Fill(S::Circle(c, 5), P::Hex(0x4A3E2C));
}

void SkippingRope(P& p) {
  const Color rope = P::Hex(0x2E8BFF);
  // The rope runs over the top from 148 to 392 degrees, open at the bottom. Its right end is near
  // (96, 82), close to the handle's top at (96, 80), so the handles, drawn later, cover both ends.
  p.Fill(S::Arc({64, 62}, 38, 9, 148, 392), P::Hex(0x0E2A66));
  p.Fill(S::Arc({64, 62}, 38, 5, 148, 392), rope);
  for (float side : {-1.0f, 1.0f}) {
    const vec2 top(64 + side * 32, 80);
    // The handle is built with its top centre at the origin and turned about that point before it
    // is moved, so it stays attached to the rope while its lower end swings outwards.
    const S handle = S::RoundRect({-7, 0}, {7, 34}, 7).Rotated(-side * 18, {0, 0}).Translated(top);
    Inked(p, handle, P::Paint::Linear(top, P::Hex(0xFFB070), top + vec2(0, 34), P::Hex(0xD2561E)),
          P::Hex(0x5A2208));
    const S grip = S::RoundRect({-7, 10}, {7, 14}, 0).Union(S::RoundRect({-7, 20}, {7, 24}, 0));
    // The grip bands repeat the handle's turn and move; a change to one has to be made to both.
    p.Fill(grip.Rotated(-side * 18, {0, 0}).Translated(top).Intersect(handle), P::Hex(0x8A3410));
  }
}

void PunchingBag(P& p) {
  const Color chain = P::Hex(0x5C636D);
  p.Fill(S::Circle({64, 10}, 5).Outline(3), chain);
  // The chains end just outside the bag's rounded corners: (44, 30) is about 24.1 from the
  // corner's centre at (60, 48), whose radius is 22. The bag's 3.5 pixel ink closes the gap.
  for (float x : {44.0f, 84.0f}) p.Fill(S::Segment({64, 14}, {x, 30}, 3), chain);
  const S bag = S::RoundRect({38, 26}, {90, 114}, 22);
  Inked(p, bag, P::Paint::Linear({38, 0}, P::Hex(0xFF6A4E), {90, 0}, P::Hex(0xA8161E)),
        P::Hex(0x4A0A0E));
  for (float y : {36.0f, 98.0f}) {
    // Clipping matters for the lower strap, which lies where the bag's rounded bottom narrows.
    p.Fill(S::RoundRect({38, y}, {90, y + 7}, 0).Intersect(bag), P::Hex(0x3A1A1A));
  }
  p.Fill(S::RoundRect({52, 52}, {76, 80}, 4), P::Hex(0xFFFFFF, 0.85f));
  p.Fill(S::Star({64, 66}, 5, 10, 4.5f), P::Hex(0xC41E2A));
  p.Fill(S::RoundRect({44, 44}, {50, 92}, 3), kShine);
}

void MouthGuard(P& p) {
  const vec2 c(64, 70);
  const S guard = S::Arc(c, 30, 22, 160, 380);
  Inked(p, guard,
        P::Paint::Radial(c + vec2(0, -30), P::Hex(0x9EE2FF), c + vec2(0, 40), P::Hex(0x1E78D0)),
        P::Hex(0x0E2E5E));
  p.Fill(S::Arc(c, 30, 5, 160, 380), P::Hex(0x0E4E96, 0.6f));
  for (int i = 0; i < 7; ++i) {
    // Seven marks from 190 to 349 degrees leave about 30 degrees free at either end of the guard,
    // which spans 160 to 380.
    const float a = glm::radians(190.0f + 26.5f * static_cast<float>(i));
    const vec2 d(std::cos(a), std::sin(a));
    p.Fill(S::Segment(c + d * 22.0f, c + d * 38.0f, 2), P::Hex(0xFFFFFF, 0.55f));
  }
  p.Fill(S::Arc(c, 38, 3, 215, 260), kShine);
}

void Towel(P& p) {
  const S bar = S::RoundRect({14, 28}, {114, 38}, 5);
  Inked(p, bar, Down(28, kSteelLight, 38, kSteelDark), kInk, 2.5f);
  const Color light = P::Hex(0x7FE3D4), dark = P::Hex(0x22988C), ink = P::Hex(0x0C4A44);
  // Drawn over the bar and under the front panel, so a strip from x 30 to 38 and the bar's two
  // ends remain visible.
  const S back = S::RoundRect({30, 30}, {92, 92}, 6);
  Inked(p, back, Down(30, dark, 92, P::Hex(0x18786E)), ink, 3);
  const S front = S::RoundRect({38, 26}, {100, 112}, 7);
  Inked(p, front, P::Paint::Linear({38, 26}, light, {100, 112}, dark), ink, 3);
  for (float y : {86.0f, 96.0f}) {
    p.Fill(S::RoundRect({38, y}, {100, y + 5}, 0).Intersect(front), P::Hex(0xFFFFFF));
  }
  p.Fill(S::RoundRect({38, 26}, {100, 40}, 7).Intersect(front), P::Hex(0xFFFFFF, 0.3f));
  for (float x : {46.0f, 58.0f, 70.0f, 82.0f, 94.0f}) {
    // The fringe starts above the hem at y 112 and runs 4 pixels below it, so no gap shows between
    // threads and cloth.
    p.Fill(S::Segment({x, 106}, {x, 116}, 2.5f), dark);
  }
}

void Dumbbell(P& p) {
  const Place at{1.0f, -20.0f, {0, 0}};
  const S bar = at(S::RoundRect({30, 59}, {98, 69}, 5));
  Inked(p, bar, Down(50, kSteelLight, 78, kSteelDark), kInk, 2.5f);
  for (float side : {-1.0f, 1.0f}) {
    const float x = 64 + side * 34;
    const S big = at(S::RoundRect({x - 8, 30}, {x + 8, 98}, 6));
    // `side` moves the small plate 10 pixels towards the middle at both ends. It overlaps the big
    // plate by 3 pixels, and the loop below draws it first so the big one is in front.
    const S small = at(S::RoundRect({x - side * 10 - 5, 40}, {x - side * 10 + 5, 88}, 4));
    for (const S& plate : {small, big}) {
      Inked(p, plate,
            P::Paint::Linear(at({x - 8, 30}), P::Hex(0x6E7783), at({x + 8, 98}), P::Hex(0x262B33)),
            P::Hex(0x101317), 2.5f);
    }
    p.Fill(at(S::RoundRect({x - 4, 36}, {x - 1, 70}, 1.5f)), P::Hex(0xFFFFFF, 0.35f));
  }
}

void QuickJab(P& p) {
  // The lines begin at x 40, just behind the cuff, whose end lands near x 43 once the glove is
  // turned to point right.
  SpeedLines(p, {40, 64}, {1, 0}, 3, 18);
  Glove(p, kBlue, {0.72f, 90.0f, {12, 0}});
}

void IronChin(P& p) {
  const S jaw =
      S::Polygon({{26, 30}, {102, 30}, {100, 64}, {84, 96}, {64, 106}, {44, 96}, {28, 64}});
  Inked(p, jaw.Grown(2), P::Paint::Linear({26, 30}, kSteelLight, {100, 106}, P::Hex(0x5C6878)),
        kInk);
  p.Fill(S::Arc({64, 52}, 22, 5, 35, 145), kInk);
  for (vec2 c : {vec2(36, 40), vec2(92, 40), vec2(48, 94), vec2(80, 94)}) {
    p.Fill(S::Circle(c, 3.5f), P::Hex(0x4A5462));
    p.Fill(S::Circle(c - 1.0f, 1.5f), P::Hex(0xFFFFFF, 0.8f));
  }
  p.Fill(S::Polygon({{34, 36}, {60, 36}, {40, 70}}), P::Hex(0xFFFFFF, 0.35f));
  // A glove glancing off the chin.
  Glove(p, kRed, {0.38f, -120.0f, {40, 36}});
  // Drawn last, so the burst lies over both the jaw and the glove.
  const S ding = S::Star({88, 90}, 8, 14, 6);
  p.Fill(ding.Grown(2), P::Hex(0x7A4A04));
  p.Fill(ding, P::Paint::Radial({88, 90}, P::Hex(0xFFFFFF), {100, 90}, P::Hex(0xFFC83D)));
}

// Ball and heel are placed around `c` and turned about it, so Footwork can turn the cross strip
// about the same point and keep it aligned.
S Sole(vec2 c, float deg) {
  const S s = S::Ellipse(c + vec2(0, -8), {11, 16}).Union(S::Ellipse(c + vec2(1, 16), {8, 9}));
  return s.Rotated(deg, c);
}

void Footwork(P& p) {
  const Color ink = P::Hex(0x143A18);
  for (const auto& [c, deg] : {std::pair{vec2(46, 76), -14.0f}, std::pair{vec2(82, 46), 14.0f}}) {
    const S sole = Sole(c, deg);
    Inked(p, sole, Down(c.y - 24, P::Hex(0xFFFFFF), c.y + 26, P::Hex(0xD6E2DA)), ink, 3);
    p.Fill(S::Segment(c + vec2(-8, 2), c + vec2(8, 2), 2.5f).Rotated(deg, c), P::Hex(0x8AA894));
  }
  p.Fill(S::Arc({64, 64}, 46, 4, 120, 160), P::Hex(0xFFFFFF, 0.9f));
  p.Fill(S::Arc({64, 64}, 46, 4, 300, 340), P::Hex(0xFFFFFF, 0.9f));
}

void HeadGuard(P& p) {
  const S shell = S::RoundRect({28, 16}, {100, 114}, 34);
  const S face = S::RoundRect({44, 48}, {84, 104}, 16);
  // The opening is cut out rather than painted, so the medallion shows through where a face would
  // be.
  const S guard = shell.Subtract(face);
  Inked(p, guard, P::Paint::Radial({50, 30}, P::Hex(0xFF8A7A), {100, 110}, P::Hex(0xB01A26)),
        P::Hex(0x4A0A0E));
  p.Fill(face.Outline(6).Intersect(guard), P::Hex(0x7A1018));
  p.Fill(S::RoundRect({42, 34}, {86, 42}, 4), P::Hex(0xFFFFFF, 0.9f));
  p.Fill(S::Segment({64, 18}, {64, 32}, 3), P::Hex(0x7A1018));
  for (float x : {35.0f, 93.0f}) p.Fill(S::Circle({x, 70}, 4), P::Hex(0x4A0A0E));
  p.Fill(S::Ellipse({44, 28}, {10, 5}).Rotated(-30, {44, 28}), kShine);
}

// The seven points go round the outline in order about the origin, from -46 to 46 in height. At
// `k` 0.5 the bolt is 46 pixels tall, which fits the can's 52 pixel label.
S Bolt(vec2 c, float k) {
  std::vector<vec2> pts;
  for (vec2 v : {vec2(6, -46), vec2(-22, 6), vec2(-2, 6), vec2(-10, 46), vec2(22, -8), vec2(2, -8),
                 vec2(14, -46)}) {
    pts.push_back(c + v * k);
  }
  return S::Polygon(std::move(pts));
}

void EnergyDrink(P& p) {
  const S can = S::RoundRect({40, 20}, {88, 112}, 10);
  Inked(p, can, P::Paint::Linear({40, 0}, P::Hex(0xFFD060), {88, 0}, P::Hex(0xE86A10)),
        P::Hex(0x5A2604));
  p.Fill(S::RoundRect({40, 40}, {88, 92}, 0).Intersect(can), P::Hex(0x262B33));
  p.Fill(Bolt({64, 66}, 0.5f).Grown(1.5f), P::Hex(0xFFE45A));
  const S top = S::RoundRect({42, 12}, {86, 24}, 5);
  Inked(p, top, Down(12, kSteelLight, 24, kSteelDark), kInk, 2.5f);
  p.Fill(S::RoundRect({58, 14}, {70, 18}, 2), P::Hex(0x4A5462));
  // The label's rectangle is cut out of the shine, so only the bare metal above and below it
  // gleams.
  p.Fill(S::RoundRect({46, 26}, {52, 106}, 3).Subtract(S::RoundRect({40, 40}, {88, 92}, 0)),
         kShine);
}

void CoachWhistle(P& p) {
  p.Fill(S::Arc({26, 30}, 18, 3.5f, 60, 300), P::Hex(0xE04A4A));
  p.Fill(S::Circle({28, 52}, 8).Outline(4), kInk);
  // Chamber and mouthpiece are joined first so no ink line crosses between them.
  const S body = S::Circle({52, 72}, 28).Union(S::RoundRect({52, 44}, {108, 66}, 7));
  Inked(p, body, P::Paint::Linear({30, 44}, kSteelLight, {100, 100}, P::Hex(0x6E7C8C)), kInk);
  p.Fill(S::RoundRect({62, 50}, {80, 57}, 3), kInk);
  p.Fill(S::Circle({52, 72}, 14), P::Hex(0x5C6878));
  p.Fill(S::Circle({48, 68}, 5), P::Hex(0xFFFFFF, 0.6f));
  for (float r : {14.0f, 24.0f}) p.Fill(S::Arc({104, 40}, r, 4, 250, 320), P::Hex(0xFFFFFF));
}

void Uppercut(P& p) {
  // A wider dark arc under the white one gives the trail an edge on pale medallions. The trail
  // climbs from the lower left and is drawn before the glove, which covers its upper end.
  p.Fill(S::Arc({92, 100}, 62, 8, 185, 245), P::Hex(0x0B1020, 0.3f));
  p.Fill(S::Arc({92, 100}, 62, 6, 185, 245), P::Hex(0xFFFFFF));
  p.Fill(S::Arc({92, 100}, 48, 4, 195, 235), P::Hex(0xFFFFFF, 0.8f));
  Glove(p, kRed, {0.72f, -25.0f, {8, -4}});
}

void Combo(P& p) {
  const Metal looks[3] = {kRed, kBlue, kRed};
  const float ys[3] = {-30, 0, 30};
  const float xs[3] = {-10, 12, -10};
  for (int i = 0; i < 3; ++i) {
    // Each row's offsets move its lines and glove together. The middle punch leads the outer two
    // by 22 pixels.
    SpeedLines(p, {38 + xs[i], 64 + ys[i]}, {1, 0}, 2, 10);
    Glove(p, looks[i], {0.4f, 90.0f, {xs[i] + 14, ys[i]}});
  }
}

void Counter(P& p) {
  const S shield = S::Polygon({{24, 36}, {46, 28}, {68, 36}, {66, 76}, {46, 102}, {26, 76}});
  Inked(p, shield.Grown(2),
        P::Paint::Linear({24, 28}, P::Hex(0x9ED4FF), {68, 102}, P::Hex(0x1F5FD0)),
        P::Hex(0x0E2A66));
  p.Fill(S::Segment({46, 36}, {46, 92}, 4), P::Hex(0xFFFFFF, 0.8f));
  p.Fill(S::Segment({32, 56}, {60, 56}, 4), P::Hex(0xFFFFFF, 0.8f));
  // The head is joined to the arc before inking, so the arrow gets one outline. The arc ends near
  // (99.6, 59.1), inside the triangle.
  const S arrow = S::Arc({72, 64}, 28, 8, 200, 350)
                      .Union(S::Polygon({{110, 54}, {88, 62}, {108, 80}}).Grown(1.5f));
  Inked(p, arrow, Down(30, P::Hex(0xFFE070), 80, P::Hex(0xF08A10)), P::Hex(0x6A3E02), 3);
}

void MetalGlove(P& p, const Metal& m) {
  Glove(p, m, {0.84f, -8.0f, {2, 4}});
  // Has to match the Place passed to Glove above, or the rivets drift off the cuff. They sit at y
  // 104, between the lace band and the cuff's lower edge.
  const Place at{0.84f, -8.0f, {2, 4}};
  for (float x : {54.0f, 67.0f, 80.0f}) {
    p.Fill(at(S::Circle({x, 104}, 3)), m.ink);
    p.Fill(at(S::Circle({x - 0.8f, 103.2f}, 1.2f)), P::Hex(0xFFFFFF, 0.8f));
  }
}

void RingRopes(P& p) {
  const Color ropes[3] = {P::Hex(0xE8343C), P::Hex(0xFFFFFF), P::Hex(0x2E6BE6)};
  for (int i = 0; i < 3; ++i) {
    const float y = 38.0f + 26.0f * static_cast<float>(i);
    // The right ends drop by 6, 3 and 0 pixels, so the spacing narrows from 26 at the post to 23
    // on the right. The post is drawn afterwards and hides the left ends.
    const S rope = S::Segment({30, y}, {114, y + 6 - 3 * static_cast<float>(i)}, 8);
    Inked(p, rope, ropes[i], kInk, 2.5f);
  }
  const S post = S::RoundRect({18, 14}, {36, 114}, 6);
  Inked(p, post, P::Paint::Linear({18, 0}, kSteelLight, {36, 0}, kSteelDark), kInk, 3);
  for (int i = 0; i < 3; ++i) {
    // The same heights as in the rope loop, so each pad is centred on its rope.
    const float y = 38.0f + 26.0f * static_cast<float>(i);
    p.Fill(S::RoundRect({14, y - 8}, {40, y + 8}, 5).Grown(2), kInk);
    p.Fill(S::RoundRect({14, y - 8}, {40, y + 8}, 5),
           Down(y - 8, P::Hex(0xFF6A6A), y + 8, P::Hex(0xB01A26)));
  }
}

void Whirlwind(P& p) {
  const Color wind = P::Hex(0xFFFFFF);
  // The width comes last here but second among S::Arc's numbers, so the calls below reorder the
  // fields.
  const struct {
    float r, from, to, w;
  } arcs[] = {{50, 200, 330, 7}, {42, 20, 150, 7}, {32, 240, 380, 6}, {22, 60, 200, 5}};
  for (const auto& a : arcs) {
    p.Fill(S::Arc(kCentre, a.r, a.w + 3, a.from, a.to), P::Hex(0x2A0E5A, 0.5f));
    p.Fill(S::Arc(kCentre, a.r, a.w, a.from, a.to), wind);
  }
  Glove(p, kRed, {0.46f, 35.0f, {2, 2}});
}

void IronWall(P& p) {
  const S wall = S::RoundRect({18, 24}, {110, 106}, 6);
  p.Shadow(wall, {0, 3}, 3, kShadow);
  // The wall is filled with ink and never painted over as a whole, so the 3 pixel gaps between
  // bricks show as mortar.
  p.Fill(wall.Grown(3), kInk);
  for (int row = 0; row < 4; ++row) {
    const float y = 24.0f + 20.5f * static_cast<float>(row);
    // Odd rows start half a brick to the left. Their fourth brick begins at x 93 and is needed to
    // reach the wall's right edge at 110; in even rows the fourth is clipped to a sliver.
    const float offset = row % 2 == 0 ? 0.0f : -15.0f;
    for (int col = 0; col < 4; ++col) {
      const float x = 18.0f + offset + 30.0f * static_cast<float>(col);
      const S brick = S::RoundRect({x + 1.5f, y + 1.5f}, {x + 28.5f, y + 19}, 3).Intersect(wall);
      p.Fill(brick, P::Paint::Linear({x, y}, kSteelLight, {x + 30, y + 20}, P::Hex(0x6A7888)));
      p.Fill(S::Circle({x + 6, y + 6}, 2).Intersect(brick), P::Hex(0x3C4654));
    }
  }
  p.Fill(S::RoundRect({18, 24}, {110, 30}, 0).Intersect(wall), P::Hex(0xFFFFFF, 0.35f));
}

void Roar(P& p) {
  for (float side : {0.0f, 180.0f}) {
    for (float r : {44.0f, 54.0f}) {
      // The dark arc is wider and 2 degrees longer at both ends, so the white one is edged all
      // round.
      p.Fill(S::Arc(kCentre, r, 5, side - 28, side + 28), P::Hex(0x2A0E5A, 0.45f));
      p.Fill(S::Arc(kCentre, r, 3.5f, side - 26, side + 26), P::Hex(0xFFFFFF));
    }
  }
  const S mouth = S::Ellipse({64, 66}, {32, 36});
  Inked(p, mouth.Grown(5), P::Paint::Linear({0, 26}, P::Hex(0xFF9A80), {0, 106}, P::Hex(0xD0303A)),
        P::Hex(0x4A0A0E));
  p.Fill(mouth, P::Hex(0x3A0610));
  p.Fill(S::Ellipse({64, 90}, {18, 10}).Intersect(mouth), P::Hex(0xE0506A));
  S fangs =
      S::Polygon({{40, 36}, {50, 36}, {45, 56}}).Union(S::Polygon({{78, 36}, {88, 36}, {83, 56}}));
  fangs = fangs.Union(S::Polygon({{46, 92}, {56, 96}, {50, 78}}))
              .Union(S::Polygon({{72, 96}, {82, 92}, {78, 78}}));
  p.Fill(S::RoundRect({30, 28}, {98, 40}, 0).Intersect(mouth), P::Hex(0xFFFFFF));
  // The slightly grown clip lets the fangs overlap the lips by up to 2 pixels. Filled after the
  // tongue, the lower pair stands in front of it.
  p.Fill(fangs.Intersect(mouth.Grown(2)), P::Hex(0xFFFFFF));
}

void ChampionBelt(P& p) {
  const S strap = S::RoundRect({4, 50}, {124, 80}, 9);
  Inked(p, strap, Down(50, P::Hex(0x4A1A24), 80, P::Hex(0x1A0A10)), P::Hex(0x0A0408), 2.5f);
  p.Fill(S::RoundRect({4, 56}, {124, 58}, 0).Intersect(strap), P::Hex(0xFFD54A, 0.7f));
  p.Fill(S::RoundRect({4, 72}, {124, 74}, 0).Intersect(strap), P::Hex(0xFFD54A, 0.7f));
  // One paint in canvas coordinates serves the plate and both side discs, so they look lit by the
  // same source.
  const P::Paint gold = P::Paint::Radial({52, 44}, P::Hex(0xFFF6B0), {90, 100}, P::Hex(0xD08A08));
  for (float x : {20.0f, 108.0f}) Inked(p, S::Circle({x, 65}, 11), gold, P::Hex(0x6A3E02), 2.5f);
  const S plate = S::Polygon(
      {{46, 30}, {82, 30}, {98, 50}, {98, 80}, {82, 100}, {46, 100}, {30, 80}, {30, 50}});
  Inked(p, plate.Grown(2), gold, P::Hex(0x6A3E02));
  p.Fill(plate.Grown(-7).Outline(2.5f), P::Hex(0xB07006));
  const S gem = S::Star({64, 65}, 5, 20, 9);
  p.Fill(gem.Grown(2), P::Hex(0x6A0A14));
  p.Fill(gem, P::Paint::Radial({60, 58}, P::Hex(0xFFB0B0), {76, 78}, P::Hex(0xD0102A)));
}

void ThunderStrike(P& p) {
  const S bolt = Bolt({66, 72}, 0.95f);
  p.Fill(bolt.Grown(8), P::Hex(0xD8F4FF, 0.9f), 14);
  Inked(p, bolt, Down(26, P::Hex(0xFFFFFF), 116, P::Hex(0xA8E4FF)), P::Hex(0x123F80));
  // The cloud comes after the bolt to hide its flat top, which starts near y 28, well above the
  // cloud's lower edge at 48.
  const S cloud = S::Circle({44, 32}, 16)
                      .Union(S::Circle({66, 24}, 19))
                      .Union(S::Circle({88, 34}, 14))
                      .Union(S::RoundRect({30, 30}, {100, 48}, 9));
  Inked(p, cloud, Down(8, P::Hex(0x8A8AA8), 48, P::Hex(0x3A3A56)), P::Hex(0x141420), 3);
  const S hit = S::Star({62, 108}, 8, 12, 5);
  p.Fill(hit.Grown(2), P::Hex(0x123F80));
  p.Fill(hit, P::Hex(0xFFF6C0));
}

void UnbreakableBody(P& p) {
  // Crystal, so the figure stands apart from the gold medallion.
  const P::Paint gold = P::Paint::Linear({30, 16}, P::Hex(0xF4FCFF), {96, 112}, P::Hex(0x6CB8EC));
  const Color ink = P::Hex(0x123F80);
  // All limbs are joined into one shape so the ink runs only around the figure. The arms mirror
  // about x 64: paired x values such as 18 and 110 add up to 128.
  S body = S::Circle({64, 28}, 13)
               .Union(S::Polygon({{34, 46}, {94, 46}, {80, 106}, {48, 106}}).Grown(4))
               .Union(S::Segment({34, 50}, {18, 66}, 14))
               .Union(S::Segment({18, 66}, {24, 36}, 12))
               .Union(S::Circle({24, 30}, 10))
               .Union(S::Segment({94, 50}, {110, 66}, 14))
               .Union(S::Segment({110, 66}, {104, 36}, 12))
               .Union(S::Circle({104, 30}, 10));
  Inked(p, body, gold, ink);
  p.Fill(S::Segment({64, 52}, {64, 98}, 2.5f), Color(ink.r, ink.g, ink.b, 0.6f));
  p.Fill(S::Arc({52, 50}, 12, 2.5f, 30, 150).Union(S::Arc({76, 50}, 12, 2.5f, 30, 150)),
         Color(ink.r, ink.g, ink.b, 0.6f));
  for (float y : {74.0f, 86.0f})
    p.Fill(S::Segment({54, y}, {74, y}, 2.5f), Color(ink.r, ink.g, ink.b, 0.5f));
  p.Fill(S::Ellipse({58, 24}, {5, 3}), kShine);
  p.Fill(S::Polygon({{40, 50}, {54, 50}, {50, 74}}), P::Hex(0xFFFFFF, 0.35f));
}

// `tier` points at one of the constants above, which live as long as the program, so copies of an
// Emblem stay valid. `draw` is a plain function pointer, so a lambda in the table cannot capture
// anything.
struct Emblem {
  const Tier* tier;
  void (*draw)(P&);
};

// In catalogue order: the sprite name is card_art_ and the card's index.
const Emblem kEmblems[] = {
    {&kCommon,
     [](P& p) {
       Glove(p, kRed, {0.86f, -8.0f, {2, 2}});
     }},
    {&kCommon, Bandage},
    {&kCommon, SkippingRope},
    {&kCommon, PunchingBag},
    {&kCommon, MouthGuard},
    {&kCommon, Towel},
    {&kCommon, Dumbbell},
    {&kUncommon, QuickJab},
    {&kUncommon, IronChin},
    {&kUncommon, Footwork},
    {&kUncommon, HeadGuard},
    {&kUncommon, EnergyDrink},
    {&kUncommon, CoachWhistle},
    {&kRare, Uppercut},
    {&kRare, Combo},
    {&kRare, Counter},
    {&kRare, [](P& p) { MetalGlove(p, kBronze); }},
    {&kRare, RingRopes},
    {&kEpic, Whirlwind},
    {&kEpic, IronWall},
    {&kEpic, [](P& p) { MetalGlove(p, kSilver); }},
    {&kEpic, Roar},
    {&kLegendary, ChampionBelt},
    {&kLegendary, [](P& p) { MetalGlove(p, kGold); }},
    {&kLegendary, ThunderStrike},
    {&kLegendary, UnbreakableBody},
};

}  // namespace

// Names come from table position, so QuickJab in the eighth row is card_art_7. Inserting or moving
// a row renumbers those after it.
void CardArtSprites::Append(std::vector<SpriteDrawing>& out) {
  int index = 0;
  for (const Emblem& e : kEmblems) {
    // The emblem is captured by copy, so the painter does not rely on the loop variable. The zero
    // vector stands where the card frames pass their slice border.
    out.push_back(SpriteDrawing{"card_art_" + std::to_string(index++), kArtSize, kArtSize,
                                glm::vec4(0.0f), [e](P& p) {
                                  Medallion(p, *e.tier);
                                  e.draw(p);
                                  Sparkles(p, *e.tier);
                                }});
  }
}
