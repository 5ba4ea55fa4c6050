/*
 * Turns level marks into an RGBA page. Layout works out from the marks how many strips are needed
 * and maps track coordinates to pixels; Canvas fills shapes through that mapping and queues text
 * instead of drawing it. Paint lays down the road, the marks kind by kind, then the run and the
 * deaths, copies the pixels out and only then stamps the queued labels, so text lies over the
 * shapes. Track points are (x, z) pairs, so a point's y component is its distance along the track.
 */
#include "levelmap/level_map_painter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/sdf_shape.h"
#include "platform/render/sprite_painter.h"

namespace levelmap {
namespace {

using Kind = MapMark::Kind;
using platform::Color;
using platform::SdfShape;
using platform::SpritePainter;

constexpr Color kPaper{0.97f, 0.97f, 0.95f};
constexpr Color kRoad{0.84f, 0.85f, 0.88f};
constexpr Color kLane{0.97f, 0.97f, 0.97f};
constexpr Color kInk{0.15f, 0.15f, 0.18f};
constexpr Color kFaint{0.45f, 0.45f, 0.50f};
constexpr Color kPath{0.10f, 0.35f, 0.85f};
constexpr Color kLoss{0.90f, 0.10f, 0.10f};
constexpr float kLaneSpacing = 2.4f;  // a gate's width: the lanes a player picks between

// Where the strips lie: the track's width across, the level's marks along.
struct Layout {
  float xMin = -4, xMax = 4;
  float z0 = 0, z1 = 60;
  int strips = 1;
  int width = 0, height = 0;
  int stripHeight = 0;

  // Fits the page to the marks. A track mark sets the width, the others the length, with up to 4
  // units to spare at both ends. Marks from z 10 to 130 on a track 8 wide running from -5 to 200
  // give z0 = -4 and z1 = 134; those 138 units need 3 strips, each 20 + 112 + 10 = 142 pixels
  // high.
  static Layout Of(const std::vector<MapMark>& marks) {
    Layout l;
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    float trackLo = lo, trackHi = hi;
    for (const MapMark& m : marks) {
      if (m.kind == Kind::Track) {
        l.xMin = m.centre.x - m.halfSize.x;
        l.xMax = m.centre.x + m.halfSize.x;
        trackLo = m.centre.y - m.halfSize.y;
        trackHi = m.centre.y + m.halfSize.y;
        continue;
      }
      // Reach counts towards the length, so a sight ring near either end of the level still gets
      // its room.
      lo = std::min(lo, m.centre.y - m.halfSize.y - m.reach);
      hi = std::max(hi, m.centre.y + m.halfSize.y + m.reach);
    }
    // Still crossed when no mark but the track was met: the track's own ends stand in.
    if (lo > hi) lo = trackLo, hi = trackHi;
    // With no track either, the page is one empty strip from 0 to 60.
    if (lo > hi) lo = 0, hi = LevelMapPainter::kStripLength;
    // From the runner's start (the track's near end, where there is one) to past the last mark.
    l.z0 = std::floor(std::max(std::min(lo, 0.0f) - 4.0f, std::min(trackLo, lo)));
    l.z1 = std::ceil(std::min(hi + 4.0f, std::max(trackHi, hi)));
    l.strips =
        std::max(1, static_cast<int>(std::ceil((l.z1 - l.z0) / LevelMapPainter::kStripLength)));
    const float s = LevelMapPainter::kPixelsPerUnit;
    l.stripHeight = LevelMapPainter::kBandAbove +
                    static_cast<int>(std::ceil((l.xMax - l.xMin) * s)) +
                    LevelMapPainter::kBandBelow;
    l.width = 2 * LevelMapPainter::kMargin + static_cast<int>(LevelMapPainter::kStripLength * s);
    l.height = LevelMapPainter::kTitleHeight + l.strips * l.stripHeight + LevelMapPainter::kMargin;
    return l;
  }

  // A point on the seam belongs to the later strip: with z0 = 0, z = 60 is in strip 1. The clamp
  // puts points beyond either end into the first or last strip, so the result is a valid index for
  // any finite z of a level.
  int StripOf(float z) const {
    const int k = static_cast<int>(std::floor((z - z0) / LevelMapPainter::kStripLength));
    return std::clamp(k, 0, strips - 1);
  }
  float TrackTop(int k) const {
    return static_cast<float>(LevelMapPainter::kTitleHeight + k * stripHeight +
                              LevelMapPainter::kBandAbove);
  }
  // (x, z) drawn in strip `k`, whether or not it falls inside it.
  glm::vec2 In(int k, glm::vec2 xz) const {
    // z runs across the page and x down it. With z0 = -4, xMin = -4 and strips 142 high, (0, 70)
    // in strip 1 lands at 24 + (74 - 60) * 14 = 220 across and 190 + 4 * 14 = 246 down.
    const float s = LevelMapPainter::kPixelsPerUnit;
    return {static_cast<float>(LevelMapPainter::kMargin) +
                (xz.y - z0 - static_cast<float>(k) * LevelMapPainter::kStripLength) * s,
            TrackTop(k) + (xz.x - xMin) * s};
  }
  glm::vec2 At(glm::vec2 xz) const { return In(StripOf(xz.y), xz); }
  SdfShape StripBox(int k) const {
    const glm::vec2 a = In(k, {xMin, z0 + static_cast<float>(k) * LevelMapPainter::kStripLength});
    const glm::vec2 b =
        In(k, {xMax, z0 + static_cast<float>(k + 1) * LevelMapPainter::kStripLength});
    return SdfShape::RoundRect(a, b, 0.0f);
  }
  // The strips a stretch of track from `zA` to `zB` crosses.
  std::pair<int, int> StripsOver(float zA, float zB) const { return {StripOf(zA), StripOf(zB)}; }
};

// Text waiting to be stamped once the shapes are in the image.
struct Label {
  glm::vec2 at;  // pixel
  bool centred = true;
  Color colour;
  std::string text;
};

// Keeps a reference to the layout, which must therefore outlive it; in Paint both are locals and
// the layout is declared first.
class Canvas {
 public:
  explicit Canvas(const Layout& l) : l_(l), paint_(l.width, l.height) {
    paint_.Fill(SdfShape::RoundRect({0, 0}, {l.width, l.height}, 0), kPaper);
  }
  const Layout& layout() const { return l_; }
  SpritePainter& paint() { return paint_; }
  std::vector<Label>& labels() { return labels_; }

  // A shape given in strip pixels, drawn in every strip the world stretch crosses.
  template <typename Make>
  void Across(float zA, float zB, const Make& make, const SpritePainter::Paint& p) {
    const auto [first, last] = l_.StripsOver(zA, zB);
    // A box from z 50 to 70 with z0 = 0 is drawn whole in strips 0 and 1. The clip leaves each
    // strip its own part, and also cuts off whatever reaches past the sides of the road.
    for (int k = first; k <= last; ++k) paint_.Fill(make(k).Intersect(l_.StripBox(k)), p);
  }
  void Box(glm::vec2 centre, glm::vec2 half, const SpritePainter::Paint& p, float round = 2) {
    Across(
        centre.y - half.y, centre.y + half.y,
        [&](int k) {
          const glm::vec2 a = l_.In(k, centre - half);
          const glm::vec2 b = l_.In(k, centre + half);
          // At least a pixel and a half, so a thin wall still shows.
          const glm::vec2 mid = (a + b) * 0.5f;
          const glm::vec2 h = glm::max((b - a) * 0.5f, glm::vec2(0.75f));
          return SdfShape::RoundRect(mid - h, mid + h, round);
        },
        p);
  }
  void Disc(glm::vec2 centre, float radius, const SpritePainter::Paint& p) {
    const float s = LevelMapPainter::kPixelsPerUnit;
    Across(
        centre.y - radius, centre.y + radius,
        [&](int k) { return SdfShape::Circle(l_.In(k, centre), std::max(radius * s, 1.5f)); }, p);
  }
  void Ring(glm::vec2 centre, float radius, float width, const SpritePainter::Paint& p) {
    const float s = LevelMapPainter::kPixelsPerUnit;
    Across(
        centre.y - radius, centre.y + radius,
        [&](int k) { return SdfShape::Circle(l_.In(k, centre), radius * s).Outline(width); }, p);
  }
  void Text(glm::vec2 pixel, Color colour, std::string text, bool centred = true) {
    if (!text.empty()) labels_.push_back({pixel, centred, colour, std::move(text)});
  }

 private:
  const Layout& l_;
  SpritePainter paint_;
  std::vector<Label> labels_;
};

void DrawRoad(Canvas& c) {
  const Layout& l = c.layout();
  for (int k = 0; k < l.strips; ++k) {
    c.paint().Fill(l.StripBox(k), kRoad);
    // Lane marks a gate's width apart, dashed every two units.
    for (float x = l.xMin + kLaneSpacing * 0.5f + 0.5f; x < l.xMax - 0.5f; x += kLaneSpacing) {
      // Starting from the strip's own beginning, dashes of one unit leave the last one ending at
      // 59 of 60, so none needs clipping.
      for (float z = l.z0 + static_cast<float>(k) * LevelMapPainter::kStripLength;
           z < l.z0 + static_cast<float>(k + 1) * LevelMapPainter::kStripLength; z += 2.0f) {
        c.paint().Fill(SdfShape::Segment(l.In(k, {x, z}), l.In(k, {x, z + 1.0f}), 1.0f), kLane);
      }
    }
    // A tick every ten units along the top of the strip.
    const float top = l.TrackTop(k);
    for (float z = std::ceil(l.z0 / 10.0f) * 10.0f; z <= l.z1; z += 10.0f) {
      // A tick on a seam is drawn twice, at the right end of one strip and the left end of the
      // next. StripOf names only the later strip, hence the second test.
      if (l.StripOf(z) != k &&
          z != l.z0 + static_cast<float>(k + 1) * LevelMapPainter::kStripLength)
        continue;
      const float px = l.In(k, {0, z}).x;
      c.paint().Fill(SdfShape::Segment({px, top - 5}, {px, top - 1}, 1.0f), kFaint);
    }
  }
}

void DrawMark(Canvas& c, const MapMark& m) {
  const Layout& l = c.layout();
  // The label goes to the strip that holds the centre, so a mark split over two strips is named
  // once.
  const glm::vec2 centre = l.At(m.centre);
  switch (m.kind) {
    // The track has already done its work by setting the road's width in Layout.
    case Kind::Track:
      return;
    case Kind::Section: {
      const int k = l.StripOf(m.centre.y);
      const glm::vec2 p = l.In(k, {l.xMin, m.centre.y});
      c.paint().Fill(
          SdfShape::Segment({p.x, p.y - LevelMapPainter::kBandAbove + 4.0f},
                            {p.x, p.y + (l.xMax - l.xMin) * LevelMapPainter::kPixelsPerUnit}, 1.0f),
          Color{0.3f, 0.3f, 0.35f, 0.35f});
      c.Text({p.x + 3.0f, p.y - LevelMapPainter::kBandAbove + 3.0f}, kFaint, m.label, false);
      return;
    }
    case Kind::Gate:
      // A gate can be almost flat along the track; at least 0.2 either way makes it 5.6 pixels
      // thick.
      c.Box(m.centre, {m.halfSize.x, std::max(m.halfSize.y, 0.2f)}, m.colour, 1);
      c.Text(centre + glm::vec2(8.0f, -6.0f), m.colour, m.label, false);
      return;
    case Kind::Block:
    case Kind::Meter:
      c.Box(m.centre, m.halfSize, m.colour);
      c.Text(centre - glm::vec2(0, 6), Color::white(), m.label);
      return;
    case Kind::Obstacle:
      c.Box(m.centre, m.halfSize, m.colour);
      return;
    case Kind::Enemy:
      // Drawn before the disc, so the enemy stays on top of its own ring.
      if (m.reach > 0)
        c.Ring(m.centre, m.reach, 1.0f, Color{m.colour.r, m.colour.g, m.colour.b, 0.6f});
      c.Disc(m.centre, std::max(m.halfSize.x, 0.35f), m.colour);
      c.Text(centre - glm::vec2(0, 6), Color::white(), m.label);
      return;
    case Kind::Bag:
      c.Disc(m.centre, std::max(m.halfSize.x, 0.35f), m.colour);
      c.Text(centre - glm::vec2(0, 6), Color::white(), m.label);
      return;
    case Kind::Coin:
      // Coins have a fixed size, 3.5 pixels in radius, and their label is not drawn.
      c.Disc(m.centre, 0.25f, m.colour);
      return;
    case Kind::Finish:
      // The line takes the road's width rather than the mark's own.
      c.Box({m.centre.x, m.centre.y}, {(l.xMax - l.xMin) * 0.5f, 0.25f}, m.colour, 0);
      c.Text(centre + glm::vec2(6, -6), m.colour, "finish", false);
      return;
  }
}

// The arms are measured in pixels, 7 each way, so the cross does not depend on the map's scale,
// and it is not clipped to the strip.
void DrawDeath(Canvas& c, glm::vec2 at) {
  const glm::vec2 p = c.layout().At(at);
  c.paint().Fill(SdfShape::Segment(p - glm::vec2(7), p + glm::vec2(7), 3.0f), kInk);
  c.paint().Fill(SdfShape::Segment(p + glm::vec2(-7, 7), p + glm::vec2(7, -7), 3.0f), kInk);
}

void DrawRun(Canvas& c, const RunTrace::Level& run) {
  const Layout& l = c.layout();
  // Begins at the second point, so a path of none or one draws no line.
  for (size_t i = 1; i < run.path.size(); ++i) {
    const glm::vec2 a = run.path[i - 1], b = run.path[i];
    const int k = l.StripOf(b.y);
    // Joining points of different strips would draw a line right across the page.
    if (l.StripOf(a.y) != k) continue;  // the jump between strips
    c.paint().Fill(SdfShape::Segment(l.In(k, a), l.In(k, b), 2.0f), kPath);
  }
  for (const RunTrace::YearLoss& loss : run.losses) {
    const glm::vec2 p = l.At(loss.at);
    c.paint().Fill(SdfShape::Circle(p, 4.0f), kLoss);
    c.Text(p + glm::vec2(0, 5), kLoss,
           fmt::format("-{}", static_cast<int>(std::lround(loss.years))));
  }
  if (run.death) DrawDeath(c, *run.death);
}

// Straight-alpha text over the opaque page.
void Stamp(LevelMapPainter::Image& image, const LevelMapPainter::Glyphs& g, glm::ivec2 at,
           Color colour) {
  for (int y = 0; y < g.height; ++y) {
    const int iy = at.y + y;
    if (iy < 0 || iy >= image.height) continue;
    for (int x = 0; x < g.width; ++x) {
      const int ix = at.x + x;
      if (ix < 0 || ix >= image.width) continue;
      const float a =
          static_cast<float>(g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) +
                                        static_cast<size_t>(x)]) /
          255.0f;
      uint8_t* px = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4];
      const float rgb[3] = {colour.r, colour.g, colour.b};
      for (int i = 0; i < 3; ++i) {
        // Blends by coverage: a byte of 200 under black at coverage 51 (a = 0.2) becomes 160. The
        // loop stops at three channels, leaving the page's alpha as it was.
        px[i] = static_cast<uint8_t>(
            std::lround(static_cast<float>(px[i]) * (1 - a) + rgb[i] * 255.0f * a));
      }
    }
  }
}

}  // namespace

LevelMapPainter::Image LevelMapPainter::Paint(const std::vector<MapMark>& marks,
                                              const RunTrace::Level* run, const std::string& title,
                                              const std::vector<glm::vec2>& deaths) const {
  const Layout l = Layout::Of(marks);
  Canvas c(l);
  DrawRoad(c);
  // Wide things under narrow ones: sections, reach rings and floors first, coins last.
  for (Kind kind : {Kind::Section, Kind::Finish, Kind::Gate, Kind::Obstacle, Kind::Block,
                    Kind::Meter, Kind::Enemy, Kind::Bag, Kind::Coin}) {
    for (const MapMark& m : marks) {
      if (m.kind == kind) DrawMark(c, m);
    }
  }
  // After the marks, so the path and the loss dots are not hidden under blocks or enemies.
  if (run) DrawRun(c, *run);
  for (glm::vec2 d : deaths) DrawDeath(c, d);
  c.Text({static_cast<float>(kMargin), 8.0f}, kInk, title, false);

  Image image;
  image.width = l.width;
  image.height = l.height;
  image.rgba.assign(static_cast<size_t>(l.width) * l.height * 4, 0);
  c.paint().CopyTo(image.rgba, l.width, 0, 0);
  // Without a text maker the queued labels are dropped and the shapes are returned alone.
  if (!text_) return image;
  for (const Label& label : c.labels()) {
    const Glyphs g = text_(label.text, label.text == title ? 16 : kTextSize);
    if (g.width <= 0) continue;
    glm::ivec2 at{static_cast<int>(std::lround(label.at.x)),
                  static_cast<int>(std::lround(label.at.y))};
    // Only the horizontal position is centred; the given y is the top row of the text.
    if (label.centred) at.x -= g.width / 2;
    // Kept inside the page: a section starting near a strip's end names itself leftwards.
    at.x = std::clamp(at.x, 2, std::max(2, l.width - 2 - g.width));
    Stamp(image, g, at, label.colour);
  }
  return image;
}

// Rebuilds the layout from the marks, so it agrees with a painted image only when given the same
// ones: one further mark can move z0 and shift every point.
glm::vec2 LevelMapPainter::PixelOf(const std::vector<MapMark>& marks, glm::vec2 xz) {
  return Layout::Of(marks).At(xz);
}

}  // namespace levelmap
