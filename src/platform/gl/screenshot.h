// Screenshot: the frame just drawn, read from the back buffer before the swap, and written as a
// PNG (rows flipped: GL reads from the bottom, PNG stores the top first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Screenshot {
 public:
  /// Reads `width` × `height` pixels of the current context's back buffer.
  static Screenshot ReadBackBuffer(int width, int height);
  /// An image drawn elsewhere (RGBA, rows from the top), to write as a PNG.
  static Screenshot FromPixels(int width, int height, std::vector<uint8_t> rgba);
  /// Throws std::runtime_error naming the file when it cannot be written.
  void WritePng(const std::string& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA, rows from the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// The pixel at (x, y) counted from the top-left corner, as r, g, b, a.
  const uint8_t* At(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace platform
