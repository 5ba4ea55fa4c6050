/*
 * Takes pixels from GL's back buffer or from a caller and holds them in one layout: RGBA, four
 * bytes each, rows from the top without padding. Both makers turn negative sizes into zero and
 * size the pixel data to exactly width × height × 4 bytes, which the PNG writer and the pixel
 * lookup count on.
 */
#include "platform/gl/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

Screenshot Screenshot::ReadBackBuffer(int width, int height) {
  Screenshot s;
  s.width_ = std::max(width, 0);
  s.height_ = std::max(height, 0);
  const size_t row = static_cast<size_t>(s.width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(s.height_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, s.width_, s.height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  s.pixels_.resize(bottomUp.size());
  // With a height of 3, image rows 0, 1, 2 come from GL rows 2, 1, 0.
  for (int y = 0; y < s.height_; ++y) {
    std::memcpy(&s.pixels_[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(s.height_ - 1 - y) * row], row);
  }
  return s;
}

Screenshot Screenshot::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  Screenshot s;
  s.width_ = std::max(width, 0);
  s.height_ = std::max(height, 0);
  // Short data is filled up with zero bytes and surplus data is cut off.
  rgba.resize(static_cast<size_t>(s.width_) * static_cast<size_t>(s.height_) * 4);
  s.pixels_ = std::move(rgba);
  return s;
}

void Screenshot::WritePng(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) throw std::runtime_error(path + ": the frame is empty");
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    throw std::runtime_error(path + ": cannot write the screenshot");
  }
}

const uint8_t* Screenshot::At(int x, int y) const {
  x = std::clamp(x, 0, std::max(width_ - 1, 0));
  y = std::clamp(y, 0, std::max(height_ - 1, 0));
  return &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                  4];
}

}  // namespace platform
