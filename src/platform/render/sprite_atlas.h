// SpriteAtlas: every sprite, drawn procedurally into one RGBA image at start-up (no image files in
// git), with each sprite's rectangle by name. The engine draws only its own plain shapes (white,
// circle, the placeholder); the game adds its art as sprite sets before the atlas is drawn. The
// renderer uploads the image once; the asset catalogue is told every name, so data files may name
// them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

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
  /// adding a set again adds nothing. Call before the atlas is first drawn (the wiring does): a
  /// new set added after Get() has drawn it throws std::logic_error.
  static void AddSource(Source source);
  /// The atlas of the engine's shapes and every added set, drawn once on first use.
  static const SpriteAtlas& Get();
  /// A freshly drawn atlas (Get() keeps one); the same bytes every time.
  static SpriteAtlas Draw();
  /// Every sprite name the atlas draws, in drawing order, known without drawing anything; valid
  /// until the next AddSource.
  static const std::vector<std::string>& Names();

  static constexpr int kPadding = 2;     // pixels between sprites and at the image edge
  static constexpr int kMaxSide = 2048;  // pixels

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA, 8 bits a channel, rows from the top, straight (not premultiplied) alpha.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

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
  std::vector<uint8_t> pixels_;
  std::vector<std::string> names_;
  std::vector<SpriteRect> rects_;  // by index of names_
  SpriteRect placeholder_;
};

}  // namespace platform
