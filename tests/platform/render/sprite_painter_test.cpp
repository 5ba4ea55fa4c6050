// The sprite painter and its shapes: anti-aliased edges, gradients, blending in straight alpha,
// holes, shape combinations and turns, and the colour bleed at transparent edges.
#include "platform/render/sprite_painter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/render/sdf_shape.h"

using namespace platform;
using glm::vec2;
using glm::vec4;

namespace {

// One hundredth is about two and a half steps of an 8-bit channel, so rounding passes but a wrong
// blend does not.
constexpr float kTol = 0.01f;

// Checks the channels one by one and carries on after a failure, so a single run shows every
// channel that is off.
void ExpectNear(vec4 got, vec4 want, const char* where) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], kTol) << where << " channel " << i;
}

TEST(SpritePainterTest, ACircleIsSolidInsideClearOutsideAndSoftOnItsEdge) {
  SpritePainter p(32, 32);
  // The radius of 9.5 puts the edge on a pixel centre: pixel (25, 15) has its centre at (25.5,
  // 15.5), about 9.51 from the middle.
  p.Fill(SdfShape::Circle({16, 16}, 9.5f), Color(1, 0, 0));
  ExpectNear(p.Pixel(16, 16), vec4(1, 0, 0, 1), "centre");
  ExpectNear(p.Pixel(1, 1), vec4(0), "corner");
  // A pixel whose centre lies on the edge is half covered.
  EXPECT_NEAR(p.Pixel(25, 15).a, 0.5f, 0.1f);
  // This centre is about 10.5 from the middle, a full pixel past the edge, so the soft rim must
  // have ended and the alpha is exactly zero.
  EXPECT_EQ(p.Pixel(26, 16).a, 0.0f);
  EXPECT_EQ(p.Pixel(-1, 40), vec4(0));  // outside the canvas reads clear
}

TEST(SpritePainterTest, TranslucentLayersBlendInStraightAlpha) {
  SpritePainter p(4, 1);
  // Both rectangles reach one unit past the canvas, which keeps their soft borders off it. The one
  // edge inside is the right side of `left` at x = 2, and the sampled pixels 0 and 3 stay clear of
  // it.
  const SdfShape all = SdfShape::RoundRect({-1, -1}, {5, 2}, 0);
  const SdfShape left = SdfShape::RoundRect({-1, -1}, {2, 2}, 0);
  p.Fill(left, Color(0, 0, 0));
  p.Fill(all, Color(1, 0, 0, 0.5f));
  ExpectNear(p.Pixel(0, 0), vec4(0.5f, 0, 0, 1), "half red over black");
  // Straight alpha keeps the red at 1 and puts the half into alpha alone; premultiplied storage
  // would read 0.5 in both.
  ExpectNear(p.Pixel(3, 0), vec4(1, 0, 0, 0.5f), "half red over nothing");
  p.Erase(left);
  ExpectNear(p.Pixel(0, 0), vec4(0), "erased");
}

TEST(SpritePainterTest, GradientsRunBetweenTheirEnds) {
  SpritePainter p(20, 20);
  const SdfShape all = SdfShape::RoundRect({0, 0}, {20, 20}, 0);
  p.Fill(all, SpritePainter::Paint::Linear({0, 0}, Color(1, 0, 0), {20, 0}, Color(0, 0, 1)));
  EXPECT_GT(p.Pixel(0, 5).r, 0.95f);
  EXPECT_GT(p.Pixel(19, 5).b, 0.95f);
  // The colour is taken at the pixel centre: 9.5 / 20 = 0.475 of the way, which leaves 0.525 of
  // the red.
  EXPECT_NEAR(p.Pixel(9, 5).r, 0.525f, 0.03f);
  // This opaque fill replaces the linear one. The second point sets the rim 10 units out, and the
  // centre of pixel (0, 0) is about 13.4 away.
  p.Fill(all, SpritePainter::Paint::Radial({10, 10}, Color(1, 1, 1), {20, 10}, Color(0, 0, 0)));
  EXPECT_GT(p.Pixel(10, 10).g, 0.9f);
  EXPECT_LT(p.Pixel(0, 0).g, 0.05f);  // beyond the rim it stays the outer colour
}

TEST(SpritePainterTest, ShapesCombineTurnAndKeepTheirInside) {
  struct Case {
    const char* what;
    SdfShape shape;
    std::vector<vec2> inside, outside;
  };
  const SdfShape bar = SdfShape::RoundRect({2, 14}, {30, 18}, 0);
  // The sampled pixels lie well inside or outside their shape. For the turned bar, x 2 to 30 and y
  // 14 to 18 become x 14 to 18 and y 2 to 30, so (16, 4) is filled and (4, 16) is left. The grown
  // dot has radius 2 + 6 = 8. Angles run towards +y, which is down here, so 30 to 150 degrees is
  // the lower arc.
  const Case cases[] = {
      {"clockwise triangle",
       SdfShape::Polygon({{4, 4}, {28, 4}, {16, 28}}),
       {{16, 10}},
       {{4, 26}, {28, 26}}},
      {"anticlockwise triangle",
       SdfShape::Polygon({{16, 28}, {28, 4}, {4, 4}}),
       {{16, 10}},
       {{4, 26}}},
      {"ring minus a hole",
       SdfShape::Circle({16, 16}, 12).Subtract(SdfShape::Circle({16, 16}, 6)),
       {{16, 7}},
       {{16, 16}}},
      {"bar turned upright", bar.Rotated(90, {16, 16}), {{16, 4}}, {{4, 16}}},
      {"lower arc", SdfShape::Arc({16, 16}, 10, 3, 30, 150), {{16, 26}}, {{16, 6}}},
      {"star", SdfShape::Star({16, 16}, 5, 14, 6), {{16, 8}, {16, 16}}, {{4, 4}}},
      {"grown dot", SdfShape::Circle({16, 16}, 2).Grown(6), {{16, 22}}, {{16, 26}}},
      {"outline", SdfShape::Circle({16, 16}, 10).Outline(4), {{25, 15}}, {{16, 16}}},
      {"moved", SdfShape::Circle({4, 4}, 3).Translated({20, 20}), {{24, 24}}, {{4, 4}}},
  };
  for (const Case& c : cases) {
    SpritePainter p(32, 32);
    p.Fill(c.shape, Color::white());
    for (vec2 v : c.inside) {
      EXPECT_GT(p.Pixel(static_cast<int>(v.x), static_cast<int>(v.y)).a, 0.99f) << c.what;
    }
    for (vec2 v : c.outside) {
      EXPECT_LT(p.Pixel(static_cast<int>(v.x), static_cast<int>(v.y)).a, 0.01f) << c.what;
    }
  }
  // Two points enclose no area and a canvas needs a width, so both are refused when they are made.
  EXPECT_THROW(SdfShape::Polygon({{0, 0}, {1, 1}}), std::invalid_argument);
  EXPECT_THROW(SpritePainter(0, 4), std::invalid_argument);
}

TEST(SpritePainterTest, ShadowsAreSoftAndOffset) {
  SpritePainter p(40, 40);
  p.Shadow(SdfShape::Circle({20, 16}, 8), {0, 6}, 4, Color(0, 0, 0, 0.5f));
  EXPECT_NEAR(p.Pixel(20, 22).a, 0.5f, kTol);             // full under the moved centre
  // Without the offset these two pixels would be about equally far from the centre, 8.5 and 9.5.
  // Moved down by 6, they are 14.5 and 3.5 away.
  EXPECT_LT(p.Pixel(20, 7).a + 0.3f, p.Pixel(20, 25).a);  // thrown downwards
  // The moved edge crosses this row at x = 28 and the pixel centre is 1.5 beyond it, inside the
  // blur, so neither zero nor the full 0.5 is right.
  const float edge = p.Pixel(29, 22).a;                   // the blur ramps across the edge
  EXPECT_GT(edge, 0.05f);
  EXPECT_LT(edge, 0.45f);
}

TEST(SpritePainterTest, CopiesStraightBytesAndBleedsColourIntoClearNeighbours) {
  SpritePainter p(4, 1);
  // The rectangle ends at x = 1, so only pixel 0 is painted and the other three start clear.
  p.Fill(SdfShape::RoundRect({-1, -1}, {1, 2}, 0), Color(0, 1, 0, 0.5f));
  std::vector<uint8_t> atlas(6 * 2 * 4, 7);
  p.CopyTo(atlas, 6, 1, 1);
  // Column 1 of row 1 in an atlas 6 pixels wide, at 4 bytes a pixel: byte 28.
  const uint8_t* first = &atlas[(6 + 1) * 4];
  EXPECT_EQ(std::vector<uint8_t>(first, first + 4), (std::vector<uint8_t>{0, 255, 0, 128}));
  // The clear neighbour keeps alpha 0 but takes the green, so filtering does not darken.
  EXPECT_EQ(std::vector<uint8_t>(first + 4, first + 8), (std::vector<uint8_t>{0, 255, 0, 0}));
  // The bleed does not reach the last pixel, yet its zeros still replace the 7s: clear pixels are
  // copied too.
  EXPECT_EQ(std::vector<uint8_t>(first + 12, first + 16), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(atlas[0], 7);  // nothing outside the sprite's place is written
}

}  // namespace
