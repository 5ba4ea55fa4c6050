// PlayReport says each change once: everything on the first call, then only what changed, and
// sideways moves only once they add up to a step.
#include "app/play_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Lines = std::vector<std::string>;

TEST(PlayReportTest, FirstCallSaysEverythingThenOnlyChanges) {
  PlayReport report;
  PlayReport::State s{
      .level = 3, .tapToStart = true, .started = false, .playerX = 0.0f, .coins = 40};
  EXPECT_EQ(report.Next(s), (Lines{"play: level 3", "play: coins 40", "play: tap to start",
                                   "play: player x 0.00"}));
  EXPECT_EQ(report.Next(s), Lines{});

  s.tapToStart = false;
  s.started = true;
  EXPECT_EQ(report.Next(s), Lines{"play: level started"});
  s.coins = 45;
  EXPECT_EQ(report.Next(s), Lines{"play: coins 45"});
  s.level = 4;
  s.started = false;
  s.tapToStart = true;
  EXPECT_EQ(report.Next(s), (Lines{"play: level 4", "play: tap to start"}));
}

TEST(PlayReportTest, SidewaysMovesAddUpBeforeTheyAreSaid) {
  PlayReport report;
  PlayReport::State s;
  s.playerX = 0.0f;
  report.Next(s);
  struct Step {
    float x;
    bool said;
  };
  // Small sways are measured from the last place said, so a slow drift is said in the end.
  for (const Step& step :
       {Step{0.1f, false}, Step{0.2f, false}, Step{0.3f, true}, Step{0.4f, false}, Step{0.0f, true},
        Step{-0.15f, false}, Step{-0.3f, true}}) {
    s.playerX = step.x;
    const Lines lines = report.Next(s);
    EXPECT_EQ(!lines.empty(), step.said) << step.x;
  }
}

TEST(PlayReportTest, NoPlayerNoPlace) {
  PlayReport report;
  PlayReport::State s;
  s.level = 1;
  const Lines lines = report.Next(s);
  for (const std::string& line : lines) EXPECT_EQ(line.find("player"), std::string::npos) << line;
  EXPECT_EQ(lines.size(), 2u);  // the level and the coins
}

}  // namespace
}  // namespace app
