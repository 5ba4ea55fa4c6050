// One face, six expressions; features are drawn in a dark brown rather than black so they sit
// softly on the yellow.
#include "art/face_sprites.h"

namespace {

using platform::Color;
using platform::SpriteDrawing;
using P = platform::SpritePainter;
using S = platform::SdfShape;
using glm::vec2;

constexpr int kFaceSize = 128;
const Color kInk = P::Hex(0x5A3312);
const Color kMouth = P::Hex(0x7A2414);
// The 0.9 is opacity, so a little of the face shows through the tears.
const Color kTear = P::Hex(0x5AB8FF, 0.9f);

// Paints the base of a face: shadow, disc, rim, then shine. It has to run before the features,
// because the opaque disc would cover them. The disc spans 7 to 121 of the 128 pixels, which
// leaves room for the shadow 3 pixels lower.
void Face(P& p, Color light, Color dark) {
  const S face = S::Circle({64, 64}, 57);
  p.Shadow(face, {0, 3}, 3, P::Hex(0x0B1020, 0.3f));
  p.Fill(face, P::Paint::Radial({50, 42}, light, {100, 110}, dark));
  // Cutting the outline to the disc keeps the rim inside it, so the face does not grow.
  p.Fill(face.Outline(4).Intersect(face), P::Hex(0xD9881A));
  p.Fill(S::Ellipse({50, 26}, {22, 9}).Rotated(-20, {50, 26}), P::Hex(0xFFFFFF, 0.35f));
}

void HappyFace(P& p) { Face(p, P::Hex(0xFFEA70), P::Hex(0xFFB020)); }
void SadFace(P& p) { Face(p, P::Hex(0xFFE48A), P::Hex(0xF0A83A)); }

void Cheeks(P& p) {
  p.Fill(S::Ellipse({30, 76}, {11, 7}), P::Hex(0xFF6F6F, 0.35f), 4);
  p.Fill(S::Ellipse({98, 76}, {11, 7}), P::Hex(0xFF6F6F, 0.35f), 4);
}

// `y` is the centre of the eyes, which sit 20 pixels either side of the middle (44 and 84). Both
// glints shift the same way, up and right, so the light seems to come from one side.
void DotEyes(P& p, float y) {
  p.Fill(S::Ellipse({44, y}, {7, 10}), kInk);
  p.Fill(S::Ellipse({84, y}, {7, 10}), kInk);
  p.Fill(S::Circle({46, y - 4}, 2.5f), P::Hex(0xFFFFFF, 0.9f));
  p.Fill(S::Circle({86, y - 4}, 2.5f), P::Hex(0xFFFFFF, 0.9f));
}

// An open mouth: the lower half of a disc below `y`.
S OpenMouth(float y, float radius) {
  // The rectangle keeps what lies below `y`, and growing afterwards softens the corners and lifts
  // the flat top by 2. With `y` 70 and radius 30 the mouth runs from about 68 to 102.
  return S::Circle({64, y}, radius).Intersect(S::RoundRect({0, y}, {128, 128}, 0)).Grown(2);
}

// Two discs over a triangle. `c` sits above the middle: at size 30 the heart reaches 12.6 up but
// 18.6 down.
S Heart(vec2 c, float size) {
  const float r = size * 0.3f;
  return S::Circle(c + vec2(-r, -r * 0.4f), r)
      .Union(S::Circle(c + vec2(r, -r * 0.4f), r))
      .Union(S::Polygon({c + vec2(-size * 0.57f, -r * 0.1f), c + vec2(size * 0.57f, -r * 0.1f),
                         c + vec2(0, size * 0.62f)}));
}

// A disc with a triangle rising to `top`, 1.6 times `size` tall in all.
S Tear(vec2 top, float size) {
  return S::Circle(top + vec2(0, size), size * 0.6f)
      .Union(S::Polygon(
          {top, top + vec2(size * 0.55f, size * 0.8f), top + vec2(-size * 0.55f, size * 0.8f)}));
}

SpriteDrawing FaceDrawing(const char* name, std::function<void(P&)> draw) {
  return SpriteDrawing{name, kFaceSize, kFaceSize, glm::vec4(0.0f), std::move(draw)};
}

}  // namespace

void FaceSprites::Append(std::vector<SpriteDrawing>& out) {
  out.push_back(FaceDrawing("emoji_happy_1", [](P& p) {
    HappyFace(p);
    Cheeks(p);
    DotEyes(p, 52);
    // Angles are in degrees and y grows downwards, so 30 to 150 passes through the bottom of the
    // circle and smiles. The frowns below pass through 270, the top.
    p.Fill(S::Arc({64, 62}, 30, 7, 30, 150), kInk);
  }));
  out.push_back(FaceDrawing("emoji_happy_2", [](P& p) {
    HappyFace(p);
    Cheeks(p);
    p.Fill(S::Arc({44, 58}, 11, 6, 200, 340), kInk);
    p.Fill(S::Arc({84, 58}, 11, 6, 200, 340), kInk);
    const S mouth = OpenMouth(70, 30);
    p.Fill(mouth, kMouth);
    // Clipping to the mouth shrunk by 1 leaves a dark edge around the tongue.
    p.Fill(S::Circle({64, 104}, 16).Intersect(mouth.Grown(-1)), P::Hex(0xFF6F7D));
    p.Fill(S::RoundRect({34, 70}, {94, 80}, 0).Intersect(mouth.Grown(-1)), P::Hex(0xFFFFFF));
  }));
  out.push_back(FaceDrawing("emoji_happy_3", [](P& p) {
    HappyFace(p);
    for (float x : {42.0f, 86.0f}) {
      const S heart = Heart({x, 52}, 30);
      p.Fill(heart.Grown(1), P::Hex(0xC8102E));
      p.Fill(heart, P::Paint::Linear({0, 38}, P::Hex(0xFF6B81), {0, 70}, P::Hex(0xE0243F)));
      p.Fill(S::Circle({x - 8, 46}, 3), P::Hex(0xFFFFFF, 0.8f));
    }
    const S mouth = OpenMouth(78, 24);
    p.Fill(mouth, kMouth);
    p.Fill(S::Circle({64, 106}, 12).Intersect(mouth.Grown(-1)), P::Hex(0xFF6F7D));
  }));
  out.push_back(FaceDrawing("emoji_sad_1", [](P& p) {
    SadFace(p);
    DotEyes(p, 52);
    p.Fill(S::Arc({64, 112}, 28, 7, 235, 305), kInk);
  }));
  out.push_back(FaceDrawing("emoji_sad_2", [](P& p) {
    SadFace(p);
    // The brows' inner ends are higher (30 against 36), which gives the worried look.
    p.Fill(S::Segment({32, 36}, {52, 30}, 5), kInk);
    p.Fill(S::Segment({76, 30}, {96, 36}, 5), kInk);
    DotEyes(p, 54);
    p.Fill(S::Arc({64, 106}, 22, 7, 225, 315), kInk);
    const S tear = Tear({84, 66}, 10);
    // The gradient ends match the tear, 66 to 66 + 16 = 82; move them together.
    p.Fill(tear, P::Paint::Linear({0, 66}, P::Hex(0xBFE6FF), {0, 82}, kTear));
  }));
  out.push_back(FaceDrawing("emoji_sad_3", [](P& p) {
    SadFace(p);
    // Screwed-up eyes, a wailing mouth and two streams of tears.
    p.Fill(S::Segment({32, 44}, {52, 52}, 6).Union(S::Segment({52, 52}, {34, 60}, 6)), kInk);
    p.Fill(S::Segment({96, 44}, {76, 52}, 6).Union(S::Segment({76, 52}, {94, 60}, 6)), kInk);
    p.Fill(S::RoundRect({28, 62}, {40, 116}, 6), kTear);
    p.Fill(S::RoundRect({88, 62}, {100, 116}, 6), kTear);
    const S mouth = S::Ellipse({64, 90}, {17, 14});
    p.Fill(mouth, kMouth);
    p.Fill(S::Ellipse({64, 99}, {10, 5}).Intersect(mouth), P::Hex(0xFF6F7D));
  }));
}
