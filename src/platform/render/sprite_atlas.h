// SpriteAtlas: every sprite, drawn procedurally into one RGBA image (no image files in git), with
// each sprite's rectangle by name. The engine draws only its own plain shapes (white, circle, the
// placeholder); the game adds its art as sprite sets before the atlas is made. The layout is
// worked out at once from the sprites' sizes; the pixels are painted the first time someone asks
// for them (a renderer that uploads the image), so a headless run that never draws never paints.
// The asset catalogue is told every name, so data files may name them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite_drawing.h"

namespace platform {

struct SpriteDrawing;

struct SpriteRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, (x, y) its top-left corner
  /// Nine-slice borders in pixels (left, bottom, right, top); zero for sprites drawn whole.
  glm::vec4 border{0.0f};
};

class SpriteAtlas {
 public:
  /// A set of sprites: appends its drawings to `out`, the same ones in the same order every call.
  using Source = void (*)(std::vector<SpriteDrawing>& out);

  /// Adds a set of sprites, drawn after the engine's own shapes and the sets added before it;
  /// adding a set again adds nothing. Call before the atlas is first made (the wiring does): a
  /// new set added after Get() has made it throws std::logic_error.
  static void AddSource(Source source);
  /// The atlas of the engine's shapes and every added set, laid out once on first use and
  /// painted once on the first pixels().
  static const SpriteAtlas& Get();
  /// A freshly laid out and painted atlas (Get() keeps one); the same bytes every time.
  static SpriteAtlas Draw();
  /// Every sprite name the atlas draws, in drawing order, known without drawing anything; valid
  /// until the next AddSource.
  static const std::vector<std::string>& Names();

  static constexpr int kPadding = 2;     // pixels between sprites and at the image edge
  static constexpr int kMaxSide = 2048;  // pixels

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA, 8 bits a channel, rows from the top, straight (not premultiplied) alpha. Painted on
  /// the first call (about a tenth of a second); the reference stays valid for the atlas's life.
  const std::vector<uint8_t>& pixels() const;
  bool painted() const { return drawings_.empty(); }

  bool Has(std::string_view name) const;
  /// The sprite's rectangle; for an unknown name the placeholder's (a magenta checker), with a
  /// warning logged once per name.
  const SpriteRect& Find(std::string_view name) const;
  /// Every sprite name, in drawing order.
  const std::vector<std::string>& names() const { return names_; }
  /// The magenta checker shown for unknown names.
  const SpriteRect& placeholder() const { return placeholder_; }

 private:
  SpriteAtlas();
  int width_ = 0;
  int height_ = 0;
  // Painting fills pixels_ and lets the drawings go; the atlas looks the same either way.
  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<SpriteDrawing> drawings_;  // still to paint, by index of positions_
  std::vector<glm::ivec2> positions_;
  std::vector<std::string> names_;
  std::vector<SpriteRect> rects_;  // by index of names_
  SpriteRect placeholder_;
};

}  // namespace platform
