// Writes the page's home-screen icons from the game's own sprite atlas: the power badge (a fist on
// a red disc) centred on a square of the page's theme colour, small enough to survive a phone's
// round or squircle mask. Run by the build under node.
// Usage: app_icons OUT_DIR SIZE...   (writes OUT_DIR/icon-SIZE.png)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "art/register_art_sprites.h"
#include "platform/render/sprite_atlas.h"

namespace {

constexpr const char* kSprite = "stat_Power";
constexpr unsigned char kBackground[3] = {0x1B, 0x20, 0x3A};  // the manifest's background_color
constexpr float kBadgeShare = 0.72f;  // of the side: inside the masks' safe circle

// The atlas sprite's colour at a point in its own pixels, premultiplied, bilinear; clear outside.
void Sample(const platform::SpriteAtlas& atlas, const platform::SpriteRect& r, float x, float y,
            float out[4]) {
  const auto texel = [&](int tx, int ty, float t[4]) {
    if (tx < 0 || ty < 0 || tx >= r.width || ty >= r.height) {
      t[0] = t[1] = t[2] = t[3] = 0.0f;
      return;
    }
    const size_t i = (static_cast<size_t>(r.y + ty) * static_cast<size_t>(atlas.width()) +
                      static_cast<size_t>(r.x + tx)) *
                     4;
    const float a = static_cast<float>(atlas.pixels()[i + 3]) / 255.0f;
    for (int c = 0; c < 3; ++c) t[c] = static_cast<float>(atlas.pixels()[i + c]) / 255.0f * a;
    t[3] = a;
  };
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  float a[4], b[4], c[4], d[4];
  texel(x0, y0, a);
  texel(x0 + 1, y0, b);
  texel(x0, y0 + 1, c);
  texel(x0 + 1, y0 + 1, d);
  for (int k = 0; k < 4; ++k) {
    out[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
  }
}

std::vector<unsigned char> Icon(const platform::SpriteAtlas& atlas, int size) {
  const platform::SpriteRect& r = atlas.Find(kSprite);
  const float badge = static_cast<float>(size) * kBadgeShare;
  const float scale = static_cast<float>(r.width) / badge;
  const float margin = (static_cast<float>(size) - badge) * 0.5f;
  std::vector<unsigned char> rgb(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float s[4];
      Sample(atlas, r, (static_cast<float>(x) + 0.5f - margin) * scale - 0.5f,
             (static_cast<float>(y) + 0.5f - margin) * scale - 0.5f, s);
      unsigned char* px =
          &rgb[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3];
      for (int c = 0; c < 3; ++c) {
        const float v = s[c] * 255.0f + static_cast<float>(kBackground[c]) * (1.0f - s[3]);
        px[c] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
      }
    }
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: app_icons OUT_DIR SIZE...\n");
    return 2;
  }
  try {
    RegisterArtSprites();
    const platform::SpriteAtlas& atlas = platform::SpriteAtlas::Get();
    if (!atlas.Has(kSprite)) {
      std::fprintf(stderr, "app_icons: the atlas has no sprite '%s'\n", kSprite);
      return 1;
    }
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 16 || size > 1024) {
        std::fprintf(stderr, "app_icons: '%s' is not an icon size (16 to 1024)\n", argv[i]);
        return 2;
      }
      const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
      const std::vector<unsigned char> rgb = Icon(atlas, size);
      if (!stbi_write_png(path.c_str(), size, size, 3, rgb.data(), size * 3)) {
        std::fprintf(stderr, "app_icons: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
