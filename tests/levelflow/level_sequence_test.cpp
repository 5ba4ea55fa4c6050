// The next-level rule and its check against the build list.
#include "levelflow/level_sequence.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelSequenceTest, NextIndexGoesOnByOneAndFromTheLastLevelBackToSix) {
  const struct {
    int active, levelCount, next;
  } cases[] = {{0, 10, 1},  {3, 10, 4},   {6, 10, 7}, {9, 10, 10},
               {10, 10, 6}, {11, 10, 12}, {6, 6, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelSequence::NextIndex(c.active, c.levelCount), c.next)
        << c.active << " of " << c.levelCount;
  }
}

TEST(LevelSequenceTest, FirstMissingIndexFollowsTheRuleUntilItRepeatsOrLeavesTheList) {
  const struct {
    int active, levelCount, scenes;
    std::optional<int> missing;
  } cases[] = {
      {2, 10, 11, std::nullopt},  // 3 .. 10, then 6 .. 10 again
      {10, 10, 11, std::nullopt},
      {2, 10, 10, 10},   // the last level is not in the list
      {2, 5, 7, 7},      // 5 -> 6 -> 7: six is not the last level, so play walks off the list
      {2, 4, 6, 6},      // after level 4 comes 6, which the list lacks
      {12, 10, 20, 20},  // past the last level nothing brings play back
      {-1, 10, 11, std::nullopt},
      {0, 10, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelSequence::FirstMissingIndex(c.active, c.levelCount, c.scenes), c.missing)
        << "from " << c.active << ", last level " << c.levelCount << ", " << c.scenes << " scenes";
  }
}

}  // namespace
