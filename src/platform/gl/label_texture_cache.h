// LabelTextureCache: one GL texture per (text, pixel size) that was drawn lately, so a label is
// rasterised when its text or size changes, not every frame. Textures unused for kKeepFrames
// frames are deleted. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gl/text_rasterizer.h"

namespace platform {

class LabelTextureCache {
 public:
  static constexpr long long kKeepFrames = 120;

  struct Entry {
    GLuint texture = 0;  // 0 when the text draws nothing
    int width = 0;       // pixels
    int height = 0;
    long long lastUsed = 0;
  };

  explicit LabelTextureCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
  ~LabelTextureCache();
  LabelTextureCache(const LabelTextureCache&) = delete;
  LabelTextureCache& operator=(const LabelTextureCache&) = delete;

  /// Marks the start of a frame and drops textures unused for too long.
  void BeginFrame();
  /// The texture of `text` at `pixelSize`, rasterised on first use; valid until the next
  /// BeginFrame.
  const Entry& Get(std::string_view text, int pixelSize);

  size_t size() const { return entries_.size(); }
  /// Texts rasterised since the cache was made (tests check that unchanged text is not redrawn).
  long long rasterised() const { return rasterised_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static void MakeKey(std::string& key, std::string_view text, int pixelSize);

  TextRasterizer& rasterizer_;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::string key_;  // reused for lookups
  long long frame_ = 0;
  long long rasterised_ = 0;
};

}  // namespace platform
