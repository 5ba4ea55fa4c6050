/*
 * Keeps rasterised labels in shared pages filled row by row, with separate textures for those that
 * find no room. In each frame BeginFrame comes first, then the Get calls, then FinishUploads, then
 * drawing. Get only records that the pages ran out; emptying waits for BeginFrame, so texture
 * coordinates already handed out stay good for the frame.
 */
#include "platform/gl/label_texture_cache.h"

#include <vector>

namespace platform {
namespace {
constexpr long long kSweepEveryFrames = 60;
constexpr int kPadding = 4;  // transparent pixels between labels, so mipmaps do not bleed
}  // namespace

LabelTextureCache::~LabelTextureCache() {
  for (auto& [key, e] : entries_) Forget(e);
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
}

void LabelTextureCache::MakeKey(std::string& key, std::string_view text, int pixelSize) {
  key.assign(text);
  key.push_back('\0');  // texts never hold a NUL, so the size cannot run into the text
  key.append(std::to_string(pixelSize));
}

GLuint LabelTextureCache::MakeTexture(int width, int height, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Mipmaps keep far world labels from shimmering into noise.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A page starts without pixels, and its mipmaps are built by FinishUploads; the mipmapped
  // minifying filter needs the full chain before the page can be sampled.
  if (pixels) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

// Deletes only a texture the entry owns, because a page is shared with other labels. The room on
// the page is not reused until EmptyPages.
void LabelTextureCache::Forget(Entry& e) {
  if (e.ownTexture && e.texture) glDeleteTextures(1, &e.texture);
  e.texture = 0;
}

void LabelTextureCache::EmptyPages() {
  // Page entries go; labels still shown are rasterised again as they are asked for.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.ownTexture) {
      ++it;
      continue;
    }
    it = entries_.erase(it);
  }
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  pages_.clear();
  full_ = false;
}

void LabelTextureCache::BeginFrame() {
  ++frame_;
  if (full_) EmptyPages();
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With sweeps every 60 frames, a label last used in frame 100 survives the sweep at 180 (80
    // frames old) and goes at 240 (140).
    if (frame_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    Forget(it->second);
    it = entries_.erase(it);
  }
}

bool LabelTextureCache::Place(const TextRasterizer::Image& image, Entry& e) {
  const int w = image.width + kPadding, h = image.height + kPadding;
  if (w > kPageSize || h > kPageSize) return false;
  // The step past the last page adds a new one, where any image that passed the size check fits.
  for (size_t i = 0; i <= pages_.size(); ++i) {
    if (i == pages_.size()) {
      if (pages_.size() >= static_cast<size_t>(kMaxPages)) return false;
      pages_.push_back({MakeTexture(kPageSize, kPageSize, nullptr)});
    }
    Page& p = pages_[i];
    // With the cursor at 1000, a label 100 wide would end at 1100, past 1024, so it starts a new
    // row below the tallest label of this one.
    if (p.cursorX + w > kPageSize) {  // next row
      p.shelfY += p.shelfHeight;
      p.shelfHeight = 0;
      p.cursorX = 0;
    }
    if (p.shelfY + h > kPageSize) continue;
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.cursorX, p.shelfY, image.width, image.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.rgba.data());
    const float s = static_cast<float>(kPageSize);
    e.texture = p.texture;
    // An image 20 high placed at shelfY 512 gets v bottom 532/1024 and v top 512/1024, since its
    // top row is uploaded first.
    e.uv = {static_cast<float>(p.cursorX) / s, static_cast<float>(p.shelfY + image.height) / s,
            static_cast<float>(p.cursorX + image.width) / s, static_cast<float>(p.shelfY) / s};
    p.cursorX += w;
    p.shelfHeight = std::max(p.shelfHeight, h);
    p.dirty = true;
    return true;
  }
  return false;
}

// Text that draws nothing is stored too, with texture 0, so it is not rasterised on each call. The
// returned reference survives later insertions, as unordered_map does not move its elements.
const LabelTextureCache::Entry& LabelTextureCache::Get(std::string_view text, int pixelSize) {
  MakeKey(key_, text, pixelSize);
  auto it = entries_.find(std::string_view(key_));
  if (it == entries_.end()) {
    Entry e;
    ++rasterised_;
    const TextRasterizer::Image image = rasterizer_.Render(text, pixelSize);
    if (image.width > 0 && image.height > 0) {
      e.width = image.width;
      e.height = image.height;
      if (!Place(image, e)) {
        // Too wide for a page, or the pages are full until the next frame: a texture of its own.
        full_ = full_ || image.width + kPadding <= kPageSize;
        e.texture = MakeTexture(image.width, image.height, image.rgba.data());
        e.uv = {0, 1, 1, 0};
        e.ownTexture = true;
      }
    }
    it = entries_.emplace(key_, e).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

void LabelTextureCache::FinishUploads() {
  for (Page& p : pages_) {
    if (!p.dirty) continue;
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    p.dirty = false;
  }
}

}  // namespace platform
