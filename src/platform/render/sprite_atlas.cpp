// The atlas image and its lookup. Sprites are drawn by small painters into one image.
#include "platform/render/sprite_atlas.h"

#include <set>

#include "platform/services/log.h"

namespace platform {
namespace {

constexpr int kPlaceholderSize = 16;

}  // namespace

const SpriteAtlas& SpriteAtlas::Get() {
  static const SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() {
  // Row 0: the placeholder checker, then a plain white square for tinted panels.
  width_ = kPlaceholderSize * 2;
  height_ = kPlaceholderSize;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) +
                           static_cast<size_t>(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
  };
  for (int y = 0; y < kPlaceholderSize; ++y) {
    for (int x = 0; x < kPlaceholderSize; ++x) {
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      put(x, y, dark ? 255 : 40, 0, dark ? 255 : 40);
      put(kPlaceholderSize + x, y, 255, 255, 255);
    }
  }
  placeholder_ = {0, 0, kPlaceholderSize, kPlaceholderSize, glm::vec4(0.0f)};
  names_ = {"white"};
  rects_ = {{kPlaceholderSize, 0, kPlaceholderSize, kPlaceholderSize, glm::vec4(0.0f)}};
}

bool SpriteAtlas::Has(std::string_view name) const {
  for (const auto& n : names_) {
    if (n == name) return true;
  }
  return false;
}

const SpriteRect& SpriteAtlas::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return rects_[i];
  }
  static std::set<std::string, std::less<>> warned;  // one game thread: no lock
  if (warned.insert(std::string(name)).second) {
    Log::Warning("Sprite '" + std::string(name) + "' is not in the atlas; showing the placeholder");
  }
  return placeholder_;
}

}  // namespace platform
