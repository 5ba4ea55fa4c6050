// Shelf packing over candidate sizes of growing area (square first, then twice as wide).
#include "platform/render/atlas_packer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace platform {

// `result` brings the image size in and takes the positions out; after a false return some of them
// are already written.
bool AtlasPacker::TryPack(const std::vector<glm::ivec2>& sizes, const std::vector<size_t>& order,
                          int padding, Result& result) {
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    const glm::ivec2 s = sizes[i];
    // With width 32 and padding 2, sprites 10 wide land at x = 2 and 14; a third would need 26 +
    // 10 + 2 = 38, so it opens a new shelf.
    if (x + s.x + padding > result.width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    // Tested again after wrapping: a sprite too wide for even an empty shelf fails here.
    if (x + s.x + padding > result.width || y + s.y + padding > result.height) return false;
    result.positions[i] = {x, y};
    x += s.x + padding;
    shelf = std::max(shelf, s.y);
  }
  return true;
}

AtlasPacker::Result AtlasPacker::Pack(const std::vector<glm::ivec2>& sizes, int padding,
                                      int maxSide) {
  for (const glm::ivec2& s : sizes) {
    if (s.x <= 0 || s.y <= 0) throw std::runtime_error("a sprite to pack has no area");
  }
  // Indices are sorted rather than sizes, so positions still match the caller's order.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return sizes[a].y != sizes[b].y ? sizes[a].y > sizes[b].y : sizes[a].x > sizes[b].x;
  });
  // Tries 16×16, 32×16, 32×32, 64×32 and so on; a `maxSide` below 16 throws at once.
  for (int side = 16; side <= maxSide; side *= 2) {
    for (int w : {side, side * 2}) {
      if (w > maxSide) continue;
      Result result;
      result.width = w;
      result.height = side;
      result.positions.assign(sizes.size(), glm::ivec2(0));
      if (TryPack(sizes, order, padding, result)) return result;
    }
  }
  throw std::runtime_error("the sprites do not fit an atlas of " + std::to_string(maxSide) +
                           " pixels a side");
}

}  // namespace platform
