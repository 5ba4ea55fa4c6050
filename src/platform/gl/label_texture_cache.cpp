#include "platform/gl/label_texture_cache.h"

#include <vector>

namespace platform {
namespace {
constexpr long long kSweepEveryFrames = 60;
}

LabelTextureCache::~LabelTextureCache() {
  for (auto& [key, e] : entries_) {
    if (e.texture) glDeleteTextures(1, &e.texture);
  }
}

void LabelTextureCache::MakeKey(std::string& key, std::string_view text, int pixelSize) {
  key.assign(text);
  key.push_back('\0');  // texts never hold a NUL, so the size cannot run into the text
  key.append(std::to_string(pixelSize));
}

void LabelTextureCache::BeginFrame() {
  ++frame_;
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    it = entries_.erase(it);
  }
}

const LabelTextureCache::Entry& LabelTextureCache::Get(std::string_view text, int pixelSize) {
  MakeKey(key_, text, pixelSize);
  auto it = entries_.find(std::string_view(key_));
  if (it == entries_.end()) {
    Entry e;
    ++rasterised_;
    TextRasterizer::Image image = rasterizer_.Render(text, pixelSize);
    if (image.width > 0 && image.height > 0) {
      glGenTextures(1, &e.texture);
      glBindTexture(GL_TEXTURE_2D, e.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.rgba.data());
      // Mipmaps keep far world labels from shimmering into noise.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      e.width = image.width;
      e.height = image.height;
    }
    it = entries_.emplace(key_, e).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

}  // namespace platform
