// FontLocator: finds the font file the game's Chinese and Latin text is drawn with, through
// fontconfig's fc-match, and checks it really has CJK glyphs (fontconfig substitutes any font).
#pragma once

#include <string>

namespace platform {

class FontLocator {
 public:
  /// The family asked for first.
  static constexpr const char* kFamily = "WenQuanYi Micro Hei";

  /// The path of a font file for kFamily; throws std::runtime_error naming the package to
  /// install (fonts-wqy-microhei) when fontconfig has no font with CJK glyphs.
  static std::string FindCjkFont();

  /// Whether face 0 of the file at `path` draws every code point of "关卡" (false when it does not
  /// open). Needs TTF_Init.
  static bool HasCjkGlyphs(const std::string& path);
};

}  // namespace platform
