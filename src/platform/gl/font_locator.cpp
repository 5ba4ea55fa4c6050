/*
 * Asks fontconfig for a font file and accepts it only after opening it and finding two sample
 * Chinese glyphs. FindCjkFont tries candidates in order, and because each one goes through
 * HasCjkGlyphs, TTF_Init must have run before.
 */
#include "platform/gl/font_locator.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kMissingFont =
    "no font with Chinese glyphs was found (install the package fonts-wqy-microhei)";

#ifdef __EMSCRIPTEN__
// The browser build packs the font with the page's files; there is no fontconfig there.
constexpr const char* kPackedFont = "/fonts/wqy-microhei.ttc";
#endif

std::string FcMatch(const std::string& pattern) {
  const std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  // A failed start, like a failed match, ends as an empty string, which FindCjkFont skips.
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace

bool FontLocator::HasCjkGlyphs(const std::string& path) {
  // Only glyph presence is asked about, so the size of 16 has no bearing on the answer.
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, 0);
  if (!font) return false;
  const bool ok = TTF_GlyphIsProvided32(font, 0x5173) && TTF_GlyphIsProvided32(font, 0x5361);
  TTF_CloseFont(font);
  return ok;
}

std::string FontLocator::FindCjkFont() {
#ifdef __EMSCRIPTEN__
  if (HasCjkGlyphs(kPackedFont)) return kPackedFont;
#endif
  // The wanted family first, then whatever fontconfig offers for Chinese.
  for (const char* pattern : {kFamily, ":lang=zh-cn"}) {
    std::string path = FcMatch(pattern);
    std::error_code ec;
    // The error_code overload makes an unreadable path count as no match instead of throwing.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec) && HasCjkGlyphs(path)) {
      return path;
    }
  }
  throw std::runtime_error(kMissingFont);
}

}  // namespace platform
