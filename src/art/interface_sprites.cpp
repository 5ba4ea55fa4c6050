// Panels and buttons keep their rounded corners inside the borders so slicing never bends them;
// glyphs are white over a soft dark shadow so they read on any button colour.
#include "art/interface_sprites.h"

#include <cmath>

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

constexpr int kPanelSize = 128;
constexpr float kPanelRadius = 40.0f;
// Must cover the rounded corners. The panel body spans 4 to 124 across and 2 to 120 down, so with
// radius 40 the curves end at 44 and 42 on the near sides, and start at 84 and 80 on the far ones.
// The bottom is the tight side: 128 - 80 = 48. A larger radius needs a larger border.
constexpr float kPanelBorder = 48.0f;
constexpr int kButtonWidth = 160, kButtonHeight = 112;
constexpr int kBarWidth = 96, kBarHeight = 40;
constexpr int kTrackWidth = 144, kTrackHeight = 72;
constexpr int kHandleSize = 72;
constexpr int kGlyphSize = 128;
constexpr int kSurfaceSize = 64;

const Color kShadow = P::Hex(0x0B1020, 0.35f);

void Panel(P& p, Color top, Color bottom, Color rim) {
  // The body stops at 120, leaving 8 rows for the shadow, which is moved down 4.
  const S body = S::RoundRect({4, 2}, {124, 120}, kPanelRadius);
  p.Shadow(body, {0, 4}, 3, kShadow);
  p.Fill(body, P::Paint::Linear({0, 2}, top, {0, 120}, bottom));
  // Only the inner part of the outline is kept, so the rim stays within the body.
  p.Fill(body.Outline(3).Intersect(body), rim);
}

// `top` to `bottom` shades the face, `lip` colours the edge showing beneath it, and `shine` is the
// translucent strip near the top.
struct ButtonLook {
  Color top, bottom, lip, shine;
};

// Draws a raised button, pushed down by `press` pixels. The face moves while the lip's bottom
// stays at 108: unpressed the face ends at 96 and 12 rows of lip show, and with a press of 8 it
// ends at 104 and 4 show.
void Button(P& p, const ButtonLook& look, float press) {
  const float w = kButtonWidth;
  const S lip = S::RoundRect({4, 10 + press}, {w - 4, 108}, 36);
  const S face = S::RoundRect({4, 4 + press}, {w - 4, 96 + press}, 36);
  p.Shadow(lip, {0, 2}, 2, kShadow);
  p.Fill(lip, look.lip);
  p.Fill(face, P::Paint::Linear({0, 4 + press}, look.top, {0, 96 + press}, look.bottom));
  p.Fill(S::RoundRect({18, 12 + press}, {w - 18, 40 + press}, 14), look.shine);
}

// Fills the sprite from edge to edge, with fully round ends since the radius is half the height.
// No margin is left for a shadow.
void Capsule(P& p, float w, float h, const P::Paint& paint) {
  p.Fill(S::RoundRect({0, 0}, {w, h}, h * 0.5f), paint);
}

// Draws the pill-shaped groove of a toggle. The inset shade is what remains of the body after
// taking away a copy of it moved 4 down: a thin strip along the upper edge.
void Track(P& p, Color top, Color bottom) {
  const float w = kTrackWidth, h = kTrackHeight;
  const S body = S::RoundRect({2, 2}, {w - 2, h - 2}, (h - 4) * 0.5f);
  p.Fill(body, P::Paint::Linear({0, 2}, top, {0, h}, bottom));
  // Inset look: a shade along the top edge inside.
  p.Fill(body.Subtract(body.Translated({0, 4})), P::Hex(0x000000, 0.18f));
}

void Handle(P& p, Color rim) {
  // The centre is 2 above the sprite's middle, so the knob spans 4 to 64 and leaves 8 rows below
  // for its shadow.
  const vec2 c(36, 34);
  const S knob = S::Circle(c, 30);
  p.Shadow(knob, {0, 3}, 3, kShadow);
  p.Fill(knob, P::Paint::Linear({0, 4}, P::Hex(0xFFFFFF), {0, 64}, P::Hex(0xE4E8EE)));
  p.Fill(knob.Outline(3).Intersect(knob), rim);
}

// A white glyph with its shadow.
void Glyph(P& p, const S& shape) {
  // The shadow follows the shape it is given, so a glyph of several parts is joined before the
  // call; otherwise one part's shadow would fall on another.
  p.Shadow(shape, {0, 4}, 4, P::Hex(0x0B1020, 0.45f));
  p.Fill(shape, P::Paint::Linear({0, 0}, P::Hex(0xFFFFFF), {0, 128}, P::Hex(0xE6ECF5)));
}

S Speaker() {
  return S::RoundRect({20, 48}, {44, 80}, 4)
      .Union(S::Polygon({{38, 48}, {64, 26}, {64, 102}, {38, 80}}).Grown(3));
}

// One raised finger, the palm, a slanted thumb and two folded fingers, joined so that DrawHand can
// outline them as a whole. The lines between them are lost in the union, which is why DrawHand
// adds creases.
S Hand() {
  return S::RoundRect({48, 10}, {70, 72}, 11)
      .Union(S::RoundRect({38, 54}, {98, 112}, 20))
      .Union(S::Segment({46, 86}, {26, 64}, 20))
      .Union(S::RoundRect({66, 46}, {84, 76}, 9))
      .Union(S::RoundRect({80, 52}, {98, 80}, 9));
}

void DrawHand(P& p) {
  const S hand = Hand();
  const Color ink = P::Hex(0x2A3142);
  p.Shadow(hand.Grown(4), {0, 4}, 4, kShadow);
  p.Fill(hand.Grown(5), ink);
  p.Fill(hand, P::Paint::Linear({0, 10}, P::Hex(0xFFFFFF), {0, 112}, P::Hex(0xE3E9F2)));
  // Creases between the folded fingers and the palm.
  p.Fill(S::Segment({67, 56}, {67, 72}, 3), ink);
  p.Fill(S::Segment({82, 60}, {82, 76}, 3), ink);
  // The cuff comes last, to cover the bottom of the hand and its outline.
  p.Fill(S::RoundRect({44, 106}, {92, 124}, 5), P::Hex(0x3D7BFF));
  p.Fill(S::RoundRect({44, 106}, {92, 124}, 5).Outline(3), ink);
}

S Restart() {
  const vec2 c(64, 66);
  // The angle where the arc ends, in radians; it must match the 300 degrees given to the arc
  // below, or the arrow head comes loose from the stroke.
  const float r = 34, a = 300.0f * 3.14159265f / 180.0f;
  const vec2 radial(std::cos(a), std::sin(a));
  // `radial` turned a quarter, pointing the way the arc is drawn. The arc ends at about (81, 37),
  // and the head's tip lies 20 further along, at about (98, 47). Its base reaches 17 to each side,
  // wider than the stroke's 7.
  const vec2 tangent(-radial.y, radial.x);
  const vec2 end = c + r * radial;
  return S::Arc(c, r, 14, 20, 300)
      .Union(
          S::Polygon({end + tangent * 20.0f, end + radial * 17.0f, end - radial * 17.0f}).Grown(2));
}

void DrawLock(P& p) {
  const S body = S::RoundRect({28, 56}, {100, 114}, 14);
  // The upper half of a ring with two straight legs. The legs run down to 64, below the body's top
  // at 56, so the body painted afterwards hides their ends.
  const S shackle = S::Arc({64, 54}, 24, 12, 180, 360)
                        .Union(S::Segment({40, 54}, {40, 64}, 12))
                        .Union(S::Segment({88, 54}, {88, 64}, 12));
  p.Shadow(body.Union(shackle), {0, 4}, 4, kShadow);
  p.Fill(shackle.Grown(3), P::Hex(0x4A5468));
  p.Fill(shackle, P::Paint::Linear({0, 24}, P::Hex(0xE6ECF2), {0, 64}, P::Hex(0xA9B4C2)));
  p.Fill(body.Grown(3), P::Hex(0x8A5A0A));
  p.Fill(body, P::Paint::Linear({0, 56}, P::Hex(0xFFD95A), {0, 114}, P::Hex(0xE39B16)));
  p.Fill(S::RoundRect({36, 62}, {92, 72}, 5), P::Hex(0xFFFFFF, 0.35f));
  p.Fill(S::Circle({64, 82}, 8).Union(S::Polygon({{60, 84}, {68, 84}, {71, 102}, {57, 102}})),
         P::Hex(0x6B4306));
}

void DrawStar(P& p) {
  const S star = S::Star({64, 68}, 5, 50, 22).Grown(3);
  p.Shadow(star, {0, 4}, 4, kShadow);
  p.Fill(star.Grown(4), P::Hex(0xD97A00));
  p.Fill(star, P::Paint::Linear({0, 14}, P::Hex(0xFFF07A), {0, 112}, P::Hex(0xFFB300)));
  // A smaller star cut off at y 66, so only the upper half is lightened.
  p.Fill(S::Star({64, 66}, 5, 30, 13).Intersect(S::RoundRect({0, 0}, {128, 66}, 0)),
         P::Hex(0xFFFFFF, 0.35f));
}

void SoundOn(P& p) {
  Glyph(p,
        Speaker().Union(S::Arc({62, 64}, 22, 9, -45, 45)).Union(S::Arc({62, 64}, 40, 9, -50, 50)));
}

// The cross stands where SoundOn has its waves. It is painted apart from the speaker because Glyph
// fills in white, so it needs a shadow of its own.
void SoundOff(P& p) {
  Glyph(p, Speaker());
  const S cross = S::Segment({80, 48}, {108, 80}, 11).Union(S::Segment({108, 48}, {80, 80}, 11));
  p.Shadow(cross, {0, 4}, 4, P::Hex(0x0B1020, 0.45f));
  p.Fill(cross, P::Hex(0xFF4B4B));
}

SpriteDrawing Draw(const char* name, int w, int h, glm::vec4 border, std::function<void(P&)> draw) {
  return SpriteDrawing{name, w, h, border, std::move(draw)};
}

}  // namespace

void InterfaceSprites::Append(std::vector<SpriteDrawing>& out) {
  const glm::vec4 panelBorder(kPanelBorder);
  out.push_back(Draw("panel", kPanelSize, kPanelSize, panelBorder,
                     [](P& p) { Panel(p, P::Hex(0xFFFFFF), P::Hex(0xE9EEF5), P::Hex(0xC5D0DE)); }));
  out.push_back(Draw("panel_dark", kPanelSize, kPanelSize, panelBorder, [](P& p) {
    Panel(p, P::Hex(0x323B5C, 0.94f), P::Hex(0x1E2439, 0.94f), P::Hex(0x59669A));
  }));

  // Sized for all the button states. Sideways the curves end at 4 + 36 = 40, within 44. The 52
  // covers the unpressed face's lower curve, which starts at 60 of 112, and the 48 covers the
  // pressed face's upper curve, which ends at 12 + 36. That leaves 72 columns and 12 rows to
  // stretch.
  const glm::vec4 buttonBorder(44, 52, 44, 48);
  const ButtonLook green{P::Hex(0x7BE36B), P::Hex(0x34B544), P::Hex(0x1F7A32),
                         P::Hex(0xFFFFFF, 0.28f)};
  // Darker than the green look and with a weaker shine, to go with the lowered face.
  const ButtonLook pressed{P::Hex(0x5CC450), P::Hex(0x289436), P::Hex(0x1A6A2B),
                           P::Hex(0xFFFFFF, 0.12f)};
  const ButtonLook grey{P::Hex(0xC9CED6), P::Hex(0xA3AAB5), P::Hex(0x7D8591),
                        P::Hex(0xFFFFFF, 0.2f)};
  // The look is captured by value, since the drawing is kept after this function's locals are
  // gone.
  out.push_back(Draw("button", kButtonWidth, kButtonHeight, buttonBorder,
                     [green](P& p) { Button(p, green, 0); }));
  out.push_back(Draw("button_pressed", kButtonWidth, kButtonHeight, buttonBorder,
                     [pressed](P& p) { Button(p, pressed, 8); }));
  out.push_back(Draw("button_disabled", kButtonWidth, kButtonHeight, buttonBorder,
                     [grey](P& p) { Button(p, grey, 0); }));

  // Half the height covers the round ends: 56 columns are left to stretch, but no rows.
  const glm::vec4 barBorder(kBarHeight * 0.5f);
  out.push_back(Draw("bar_back", kBarWidth, kBarHeight, barBorder, [](P& p) {
    Capsule(p, kBarWidth, kBarHeight, P::Hex(0x161B2B, 0.8f));
    // Inset by 3 with radius 17, 3 less than the capsule's 20, so the line runs parallel to the
    // edge.
    p.Fill(S::RoundRect({3, 3}, {kBarWidth - 3.0f, kBarHeight - 3.0f}, 17).Outline(2),
           P::Hex(0x000000, 0.35f));
  }));
  out.push_back(Draw("bar_fill", kBarWidth, kBarHeight, barBorder, [](P& p) {
    Capsule(p, kBarWidth, kBarHeight,
            P::Paint::Linear({0, 0}, P::Hex(0xFFFFFF), {0, kBarHeight}, P::Hex(0xCBD5E1)));
    p.Fill(S::RoundRect({12, 6}, {kBarWidth - 12.0f, 14}, 4), P::Hex(0xFFFFFF, 0.7f));
  }));

  // The body's curve ends at 2 + 34 = 36, exactly this border.
  const glm::vec4 trackBorder(kTrackHeight * 0.5f);
  out.push_back(Draw("toggle_track_on", kTrackWidth, kTrackHeight, trackBorder,
                     [](P& p) { Track(p, P::Hex(0x5FE07A), P::Hex(0x2FB552)); }));
  out.push_back(Draw("toggle_track_off", kTrackWidth, kTrackHeight, trackBorder,
                     [](P& p) { Track(p, P::Hex(0xB9BFCA), P::Hex(0x98A0AD)); }));
  out.push_back(Draw("toggle_handle_on", kHandleSize, kHandleSize, glm::vec4(0),
                     [](P& p) { Handle(p, P::Hex(0x3CC35E)); }));
  out.push_back(Draw("toggle_handle_off", kHandleSize, kHandleSize, glm::vec4(0),
                     [](P& p) { Handle(p, P::Hex(0xA6AEBB)); }));

  const int g = kGlyphSize;
  out.push_back(Draw("hand", g, g, glm::vec4(0), DrawHand));
  out.push_back(Draw("pause", g, g, glm::vec4(0), [](P& p) {
    Glyph(p, S::RoundRect({34, 26}, {56, 102}, 8).Union(S::RoundRect({72, 26}, {94, 102}, 8)));
  }));
  out.push_back(Draw("play", g, g, glm::vec4(0), [](P& p) {
    // Growing the triangle by 8 is what rounds its corners.
    Glyph(p, S::Polygon({{44, 34}, {96, 64}, {44, 94}}).Grown(8));
  }));
  out.push_back(Draw("restart", g, g, glm::vec4(0), [](P& p) { Glyph(p, Restart()); }));
  out.push_back(Draw("next", g, g, glm::vec4(0), [](P& p) {
    Glyph(p, S::Polygon({{36, 36}, {78, 64}, {36, 92}})
                 .Grown(6)
                 .Union(S::RoundRect({84, 28}, {100, 100}, 6)));
  }));
  out.push_back(Draw("lock", g, g, glm::vec4(0), DrawLock));
  out.push_back(Draw("star", g, g, glm::vec4(0), DrawStar));
  out.push_back(Draw("sound_on", g, g, glm::vec4(0), SoundOn));
  out.push_back(Draw("sound_off", g, g, glm::vec4(0), SoundOff));

  // Gate surfaces repeat it (the tiling tightens as the runner nears): a greyer ground, white
  // chevrons pointing the way through, opaque so unblended meshes show it too, and drawn to the
  // sprite's edges so repeats join up.
  out.push_back(Draw("gate_chevrons", kSurfaceSize, kSurfaceSize, glm::vec4(0), [](P& p) {
    const float s = kSurfaceSize;
    p.Fill(S::RoundRect({0, 0}, {s, s}, 0), P::Hex(0xB4BCC8));
    // Two strokes meet at the middle, at about y 22, above their outer ends at about 45, so the
    // chevron points up.
    p.Fill(S::Segment({s * 0.16f, s * 0.7f}, {s * 0.5f, s * 0.34f}, s * 0.11f)
               .Union(S::Segment({s * 0.5f, s * 0.34f}, {s * 0.84f, s * 0.7f}, s * 0.11f)),
           P::Hex(0xFFFFFF));
  }));
}
