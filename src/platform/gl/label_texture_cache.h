// LabelTextureCache: the rasterised text of every label drawn lately, packed in rows into a few
// shared texture pages, so a label is rasterised when its text or size changes, not every frame,
// and many labels draw in one call. Text too wide for a page gets a texture of its own. Entries
// unused for kKeepFrames frames are forgotten; when the pages fill up they are emptied at the
// next frame's start and the labels still shown are rasterised again. Needs a current GL
// context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl/text_rasterizer.h"

namespace platform {

class LabelTextureCache {
 public:
  static constexpr long long kKeepFrames = 120;
  static constexpr int kPageSize = 1024;  // pixels a side
  static constexpr int kMaxPages = 4;

  struct Entry {
    GLuint texture = 0;        // a page or the label's own texture; 0 when the text draws nothing
    glm::vec4 uv{0, 1, 1, 0};  // u left, v bottom, u right, v top (v from the image's top row)
    int width = 0;             // pixels
    int height = 0;
    long long lastUsed = 0;
    bool ownTexture = false;
  };

  explicit LabelTextureCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
  ~LabelTextureCache();
  LabelTextureCache(const LabelTextureCache&) = delete;
  LabelTextureCache& operator=(const LabelTextureCache&) = delete;

  /// Marks the start of a frame, forgets entries unused for too long and empties full pages.
  void BeginFrame();
  /// The texture of `text` at `pixelSize`, rasterised on first use; valid until the next
  /// BeginFrame.
  const Entry& Get(std::string_view text, int pixelSize);
  /// Rebuilds the mipmaps of pages that gained labels since the last call (once a frame, before
  /// drawing).
  void FinishUploads();

  size_t size() const { return entries_.size(); }
  size_t pageCount() const { return pages_.size(); }
  /// Texts rasterised since the cache was made (tests check that unchanged text is not redrawn).
  long long rasterised() const { return rasterised_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Page {
    GLuint texture = 0;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;  // the row being filled
    bool dirty = false;
  };
  static void MakeKey(std::string& key, std::string_view text, int pixelSize);
  static GLuint MakeTexture(int width, int height, const void* pixels);
  /// Places an image on a page; false when no page has room.
  bool Place(const TextRasterizer::Image& image, Entry& e);
  void Forget(Entry& e);
  void EmptyPages();

  TextRasterizer& rasterizer_;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::vector<Page> pages_;
  std::string key_;  // reused for lookups
  long long frame_ = 0;
  long long rasterised_ = 0;
  bool full_ = false;  // a placement failed: empty the pages at the next frame's start
};

}  // namespace platform
