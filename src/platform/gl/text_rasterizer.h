// TextRasterizer: draws a line of UTF-8 text into an RGBA image with SDL2_ttf, white with the
// glyphs' coverage as alpha, so the renderer tints it. Owns the opened font at each pixel size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL2_ttf's own name

namespace platform {

class TextRasterizer {
 public:
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
  };

  /// Starts SDL2_ttf and finds the CJK font (throws std::runtime_error when there is none).
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// `text` at a glyph height of `pixelSize`; an empty image for text the font cannot lay out
  /// (bad UTF-8), after a warning.
  Image Render(std::string_view text, int pixelSize);
  const std::string& fontPath() const { return fontPath_; }

 private:
  _TTF_Font* Font(int pixelSize);

  std::string fontPath_;
  std::map<int, _TTF_Font*> fonts_;
};

}  // namespace platform
