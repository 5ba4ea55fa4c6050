// The geometry the interface drawer is handed: which points a filled image shows for each fill
// method and origin, and how a sliced image is cut by its sprite's borders.
#include "platform/render/frame/draw_list.h"

#include <gtest/gtest.h>

#include "platform/render/frame/draw_list_builder.h"

namespace {

using platform::DrawList;
using platform::DrawListBuilder;

// One point tested against one fill.
struct FillCase {
  const char* what;
  DrawList::Fill fill;
  glm::vec2 uv;
  bool shown;
};

DrawList::Fill Linear(glm::vec2 center, glm::vec2 direction, float amount) {
  return {1, amount, center, direction, 0};
}
DrawList::Fill Radial(glm::vec2 center, glm::vec2 start, float span, float amount) {
  return {2, amount, center, start, span};
}

TEST(DrawListFillTest, EachMethodShowsTheRightShare) {
  constexpr float kQuarter = 1.5707963f, kHalf = 3.1415927f, kFull = 6.2831853f;
  const FillCase cases[] = {
      {"horizontal from the left, 30%", Linear({0, 0}, {1, 0}, 0.3f), {0.2f, 0.5f}, true},
      {"horizontal from the left, 30%", Linear({0, 0}, {1, 0}, 0.3f), {0.4f, 0.5f}, false},
      {"horizontal from the right, 30%", Linear({1, 0}, {-1, 0}, 0.3f), {0.8f, 0.5f}, true},
      {"horizontal from the right, 30%", Linear({1, 0}, {-1, 0}, 0.3f), {0.6f, 0.5f}, false},
      {"vertical from the top, 50%", Linear({0, 1}, {0, -1}, 0.5f), {0.5f, 0.1f}, false},
      {"empty shows nothing", Linear({0, 0}, {1, 0}, 0), {0.01f, 0.5f}, false},
      // Radial 360 from the bottom, clockwise: a quarter covers the lower-left quadrant.
      {"radial360 quarter", Radial({0.5f, 0.5f}, {0, -1}, kFull, 0.25f), {0.2f, 0.2f}, true},
      {"radial360 quarter", Radial({0.5f, 0.5f}, {0, -1}, kFull, 0.25f), {0.8f, 0.2f}, false},
      {"radial360 quarter", Radial({0.5f, 0.5f}, {0, -1}, kFull, 0.25f), {0.2f, 0.8f}, false},
      {"radial360 full", Radial({0.5f, 0.5f}, {0, -1}, kFull, 1), {0.8f, 0.2f}, true},
      // Radial 180 from the bottom edge, starting left: half of it is the left half.
      {"radial180 half", Radial({0.5f, 0}, {-1, 0}, kHalf, 0.5f), {0.3f, 0.5f}, true},
      {"radial180 half", Radial({0.5f, 0}, {-1, 0}, kHalf, 0.5f), {0.7f, 0.5f}, false},
      // Radial 90 from the bottom-left corner, starting up: a third is near the left edge.
      {"radial90 third", Radial({0, 0}, {0, 1}, kQuarter, 0.34f), {0.1f, 0.9f}, true},
      {"radial90 third", Radial({0, 0}, {0, 1}, kQuarter, 0.34f), {0.9f, 0.1f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fill.Shows(c.uv), c.shown) << c.what << " at " << c.uv.x << ", " << c.uv.y;
  }
}

TEST(DrawListSliceTest, CornersKeepTheirSizeAndEdgesStretch) {
  std::vector<DrawListBuilder::SlicePiece> pieces;
  // A 32 × 32 sprite with 8-pixel borders over texture coordinates 0–1 (v from the top).
  DrawListBuilder::Slice({0, 0, 100, 50}, glm::vec4(8), {32, 32}, {0, 1, 1, 0}, pieces);
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].rect, glm::vec4(0, 0, 8, 8)) << "lower-left corner";
  EXPECT_EQ(pieces[0].uv, glm::vec4(0, 1, 0.25f, 0.75f));
  EXPECT_EQ(pieces[4].rect, glm::vec4(8, 8, 92, 42)) << "centre stretches";
  EXPECT_EQ(pieces[4].uv, glm::vec4(0.25f, 0.75f, 0.75f, 0.25f));
  EXPECT_EQ(pieces[8].rect, glm::vec4(92, 42, 100, 50)) << "upper-right corner";
}

TEST(DrawListSliceTest, BordersWiderThanTheRectangleShrinkAndEmptyPiecesGo) {
  std::vector<DrawListBuilder::SlicePiece> pieces;
  DrawListBuilder::Slice({0, 0, 10, 40}, {10, 0, 10, 0}, {32, 32}, {0, 1, 1, 0}, pieces);
  // Left and right borders meet in the middle; no top or bottom border: two tall pieces.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].rect, glm::vec4(0, 0, 5, 40));
  EXPECT_EQ(pieces[1].rect, glm::vec4(5, 0, 10, 40));

  pieces.clear();
  DrawListBuilder::Slice({0, 0, 50, 50}, glm::vec4(0), {32, 32}, {0, 1, 1, 0}, pieces);
  ASSERT_EQ(pieces.size(), 1u) << "no borders: the image is drawn whole";
  EXPECT_EQ(pieces[0].uv, glm::vec4(0, 1, 1, 0));
}

}  // namespace
