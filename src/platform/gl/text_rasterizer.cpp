/*
 * Turns a line of text into RGBA pixels through SDL2_ttf. The constructor starts the library and
 * settles the font path; Render gets a font from Font, which opens each pixel size once and keeps
 * it in fonts_ for later calls. The surface SDL2_ttf returns is converted to one pixel format,
 * then copied row by row into the image. Fonts stay open until the destructor.
 */
#include "platform/gl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>

#include "platform/gl/font_locator.h"
#include "platform/services/log.h"

namespace platform {

TextRasterizer::TextRasterizer() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
  try {
    // A throwing constructor never reaches the destructor, so the catch block balances TTF_Init
    // itself before passing the error on.
    fontPath_ = FontLocator::FindCjkFont();
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

TextRasterizer::~TextRasterizer() {
  // Fonts must be closed while SDL2_ttf is still running, hence before TTF_Quit.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

_TTF_Font* TextRasterizer::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, 0);
  if (!font) {
    throw std::runtime_error("cannot open the font " + fontPath_ + ": " + TTF_GetError());
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

TextRasterizer::Image TextRasterizer::Render(std::string_view text, int pixelSize) {
  Image image;
  const std::string copy(text);  // SDL2_ttf wants a terminated string
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(Font(pixelSize), copy.c_str(), {255, 255, 255, 255});
  if (!surface) {
    Log::Warning("Text \"" + copy + "\" cannot be drawn: " + TTF_GetError());
    return image;
  }
  // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Rows are copied singly because a surface's pitch may exceed width * 4, while the image is
  // tightly packed.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.rgba[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace platform
