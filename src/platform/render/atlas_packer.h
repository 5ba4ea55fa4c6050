// AtlasPacker: places sprite rectangles into the smallest power-of-two image that holds them,
// shelf by shelf (tallest first), with padding between them and at the image edge so filtering
// never reads a neighbour. Used by SpriteAtlas; deterministic for the same sizes.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class AtlasPacker {
 public:
  struct Result {
    int width = 0, height = 0;
    std::vector<glm::ivec2> positions;  // top-left corners, by index of the sizes
  };

  /// Packs `sizes` (pixels, each positive) `padding` pixels apart into an image of power-of-two
  /// sides no larger than `maxSide`; throws std::runtime_error when they do not fit.
  static Result Pack(const std::vector<glm::ivec2>& sizes, int padding, int maxSide);

 private:
  static bool TryPack(const std::vector<glm::ivec2>& sizes, const std::vector<size_t>& order,
                      int padding, Result& result);
};

}  // namespace platform
