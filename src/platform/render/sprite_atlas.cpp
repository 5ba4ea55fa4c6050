// The atlas image and its lookup. The engine's shapes and each added sprite set describe their
// drawings; they are packed, then each is painted on its own canvas and copied to its place.
#include "platform/render/sprite_atlas.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/render/atlas_packer.h"
#include "platform/render/sprite_drawing.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr int kPlaceholderSize = 16;
constexpr int kWhiteSize = 16;
constexpr int kCircleSize = 128;  // white, for tinting: dots, rings of light, round buttons
constexpr int kCheckerCell = 4;

// Fills the canvas with 4 × 4 cells of 4 pixels. The parity of the cell's column plus row picks
// the colour: x = 4, y = 0 gives 1, dark; x = 4, y = 4 gives 2, bright.
void Checker(SpritePainter& p) {
  for (int y = 0; y < kPlaceholderSize; y += kCheckerCell) {
    for (int x = 0; x < kPlaceholderSize; x += kCheckerCell) {
      const bool bright = ((x + y) / kCheckerCell) % 2 == 0;
      const glm::vec2 lo(static_cast<float>(x), static_cast<float>(y));
      p.Fill(SdfShape::RoundRect(lo, lo + static_cast<float>(kCheckerCell), 0),
             bright ? Color(1, 0, 1) : SpritePainter::Hex(0x280028), 0.01f);
    }
  }
}

// The added sets and what is known of them; one game thread, so no lock.
struct Sources {
  std::vector<SpriteAtlas::Source> sets;
  std::vector<std::string> names;  // empty until asked for, and again after a set is added
  bool drawn = false;              // Get() has drawn the atlas
};
// A function-local static is built on first use, so a set can be added even during static
// initialisation.
Sources& Added() {
  static Sources sources;
  return sources;
}

std::vector<SpriteDrawing> AllDrawings() {
  std::vector<SpriteDrawing> all;
  all.push_back(
      {"white", kWhiteSize, kWhiteSize, glm::vec4(0.0f), [](SpritePainter& p) {
         // Reaches one pixel past the canvas on every side, so the softened edge falls outside and
         // the border pixels stay fully white.
         p.Fill(SdfShape::RoundRect({-1, -1}, {kWhiteSize + 1, kWhiteSize + 1}, 0), Color::white());
       }});
  all.push_back({"circle", kCircleSize, kCircleSize, glm::vec4(0.0f), [](SpritePainter& p) {
                   // Radius 63 on a 128 canvas leaves one pixel around the circle for its soft
                   // edge.
                   const float half = kCircleSize * 0.5f;
                   p.Fill(SdfShape::Circle({half, half}, half - 1), Color::white());
                 }});
  for (const SpriteAtlas::Source source : Added().sets) source(all);
  return all;
}

}  // namespace

// The duplicate check comes first: adding a known set again does nothing, even after drawing,
// while a new set then throws.
void SpriteAtlas::AddSource(Source source) {
  Sources& added = Added();
  if (std::find(added.sets.begin(), added.sets.end(), source) != added.sets.end()) return;
  if (added.drawn) {
    throw std::logic_error(
        "SpriteAtlas::AddSource: the atlas is already drawn; add sprite sets before it is");
  }
  added.sets.push_back(source);
  added.names.clear();
}

const SpriteAtlas& SpriteAtlas::Get() {
  static const SpriteAtlas atlas = [] {
    // Set before the constructor gathers the drawings, so a source that tries to add a new set
    // meanwhile throws instead of changing the list being looped over.
    Added().drawn = true;
    return SpriteAtlas();
  }();
  return atlas;
}

// Builds a separate atlas and paints it at once. The drawn flag is left alone, so sets can still
// be added afterwards.
SpriteAtlas SpriteAtlas::Draw() {
  SpriteAtlas atlas;
  atlas.pixels();
  return atlas;
}

const std::vector<std::string>& SpriteAtlas::Names() {
  std::vector<std::string>& names = Added().names;
  if (names.empty()) {
    for (const SpriteDrawing& d : AllDrawings()) names.push_back(d.name);
  }
  return names;
}

SpriteAtlas::SpriteAtlas() {
  std::vector<SpriteDrawing> drawings = AllDrawings();
  // The placeholder goes last, which lets the loop below tell it by its index and keep it out of
  // the names.
  drawings.push_back({"", kPlaceholderSize, kPlaceholderSize, glm::vec4(0.0f), Checker});
  std::vector<glm::ivec2> sizes;
  sizes.reserve(drawings.size());
  for (const SpriteDrawing& d : drawings) sizes.emplace_back(d.width, d.height);
  const AtlasPacker::Result packed = AtlasPacker::Pack(sizes, kPadding, kMaxSide);
  width_ = packed.width;
  height_ = packed.height;
  positions_ = packed.positions;
  for (size_t i = 0; i < drawings.size(); ++i) {
    const SpriteDrawing& d = drawings[i];
    const glm::ivec2 at = packed.positions[i];
    const SpriteRect rect{at.x, at.y, d.width, d.height, d.border};
    if (i + 1 == drawings.size()) {
      placeholder_ = rect;
    } else {
      names_.push_back(d.name);
      rects_.push_back(rect);
    }
  }
  drawings_ = std::move(drawings);
}

const std::vector<uint8_t>& SpriteAtlas::pixels() const {
  // The constructor always leaves at least the placeholder here, so an empty list means the pixels
  // are already painted.
  if (drawings_.empty()) return pixels_;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  for (size_t i = 0; i < drawings_.size(); ++i) {
    const SpriteDrawing& d = drawings_[i];
    SpritePainter painter(d.width, d.height);
    d.draw(painter);
    painter.CopyTo(pixels_, width_, positions_[i].x, positions_[i].y);
  }
  // Dropped only after the whole loop: if a painter throws, the next call starts again from a
  // zeroed image.
  drawings_.clear();
  drawings_.shrink_to_fit();
  return pixels_;
}

bool SpriteAtlas::Has(std::string_view name) const {
  for (const auto& n : names_) {
    if (n == name) return true;
  }
  return false;
}

// The first match wins, and the engine's shapes come before the added sets, so a set reusing the
// name "circle" does not replace that shape.
const SpriteRect& SpriteAtlas::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return rects_[i];
  }
  // Shared by all atlases, so a missing name is logged once per run, however often it is looked
  // up.
  static std::set<std::string, std::less<>> warned;  // one game thread: no lock
  if (warned.insert(std::string(name)).second) {
    Log::Warning("Sprite '" + std::string(name) + "' is not in the atlas; showing the placeholder");
  }
  return placeholder_;
}

}  // namespace platform
