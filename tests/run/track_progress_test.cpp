// The progress bar's share of the track: from the start to the finish line, held in [0, 1].
#include "run/track_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackProgressTest, ShareOfTheWayFromTheStartToTheFinish) {
  const struct {
    float start, finish, at, share;
  } cases[] = {
      {0, 200, 0, 0},  {0, 200, 50, 0.25f}, {0, 200, 200, 1}, {0, 200, 230, 1},
      {0, 200, -3, 0}, {-10, 90, 40, 0.5f}, {20, 20, 20, 1},  {30, 20, 25, 1},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(TrackProgress::Share(c.start, c.finish, c.at), c.share)
        << c.start << " to " << c.finish << " at " << c.at;
  }
}

}  // namespace
