// Packing sprites: apart by the padding, inside the smallest power-of-two image found, and a
// clear error when they cannot fit or have no area.
#include "platform/render/atlas_packer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace platform;
using glm::ivec2;

namespace {

// Expected images count the padding at the outer edges as well as between sprites. Two 6x6 sprites
// at padding 2 need 2+6+2+6+2 = 18 pixels across and 10 down, hence 32x16. Forty 128-pixel icons
// fit seven to a row (2+7*130 = 912) in six rows (782), hence 1024x1024.
TEST(AtlasPackerTest, PlacesEverySizeApartInsideAPowerOfTwoImage) {
  struct Case {
    const char* what;
    std::vector<ivec2> sizes;
    int padding;
    ivec2 image;
  };
  const Case cases[] = {
      {"one", {{10, 10}}, 2, {16, 16}},
      {"two side by side", {{6, 6}, {6, 6}}, 2, {32, 16}},
      {"mixed heights", {{30, 10}, {10, 30}, {20, 20}, {5, 5}, {40, 8}}, 2, {64, 64}},
      {"many icons", std::vector<ivec2>(40, ivec2(128, 128)), 2, {1024, 1024}},
      {"no padding", {{16, 16}, {16, 16}}, 0, {32, 16}},
  };
  for (const Case& c : cases) {
    const AtlasPacker::Result r = AtlasPacker::Pack(c.sizes, c.padding, 2048);
    EXPECT_EQ(ivec2(r.width, r.height), c.image) << c.what;
    // Fatal on purpose of the loop below, which indexes positions by the index of the size.
    ASSERT_EQ(r.positions.size(), c.sizes.size()) << c.what;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const ivec2 a = r.positions[i], as = c.sizes[i];
      EXPECT_TRUE(a.x >= c.padding && a.y >= c.padding && a.x + as.x + c.padding <= r.width &&
                  a.y + as.y + c.padding <= r.height)
          << c.what << " #" << i;
      for (size_t j = 0; j < i; ++j) {
        const ivec2 b = r.positions[j], bs = c.sizes[j];
        // A gap of the padding on one axis is enough, whichever sprite comes first on it. With j <
        // i each pair is compared once.
        const bool apart = a.x >= b.x + bs.x + c.padding || b.x >= a.x + as.x + c.padding ||
                           a.y >= b.y + bs.y + c.padding || b.y >= a.y + as.y + c.padding;
        EXPECT_TRUE(apart) << c.what << " #" << i << " touches #" << j;
      }
    }
  }
}

TEST(AtlasPackerTest, RefusesWhatCannotFitOrHasNoArea) {
  EXPECT_THROW(AtlasPacker::Pack({{300, 10}}, 2, 256), std::runtime_error);
  // Along a side of 256 two squares take 2+120+2+120+2 = 246 and a third would need 368, so four
  // squares fit and the fifth does not.
  EXPECT_THROW(AtlasPacker::Pack(std::vector<ivec2>(5, ivec2(120, 120)), 2, 256),
               std::runtime_error);
  EXPECT_THROW(AtlasPacker::Pack({{0, 10}}, 2, 256), std::runtime_error);
  EXPECT_THROW(AtlasPacker::Pack({{10, -1}}, 2, 256), std::runtime_error);
}

}  // namespace
