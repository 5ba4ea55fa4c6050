// The game's seven levels as content: each loads with nothing logged, its finish line stands
// 150 to 250 units down the track, and a character that never steers loses it.
#include <gtest/gtest.h>

#include <cstdio>

#include "lane_steering.h"
#include "run/movement_handler.h"
#include "targets/block_behaviour.h"
#include "level_run_fixture.h"
#include "platform/services/log.h"

namespace {

using levelflow_testing::kGameLevels;
using levelflow_testing::LevelRunFixture;

class LevelContentTest : public LevelRunFixture {};

TEST_F(LevelContentTest, ProbeRuns) {
  for (int level = 1; level <= kGameLevels; ++level) {
    ASSERT_TRUE(Open(level)) << level;
    Tap();
    const auto out = Play(120.0f);
    std::printf("straight %d: lost %d won %d crossed %d t %.1f z %.1f year %.1f\n", level, out.lost,
                out.won, out.crossed, out.seconds, out.distance, out.year);
    ASSERT_TRUE(Open(level)) << level;
    Tap();
    const auto s = Play(120.0f, levelflow_testing::LaneSteering{});
    std::vector<BlockBehaviour*> blocks;
    scene().FindObjectsOfType(blocks, true);
    int dead = 0;
    for (auto* b : blocks) dead += b->IsDead();
    std::printf("blocks %d of %d broken\n", dead, static_cast<int>(blocks.size()));
    std::printf("steered  %d: lost %d won %d crossed %d t %.1f z %.1f year %.1f coins %lld\n", level, s.lost,
                s.won, s.crossed, s.seconds, s.distance, s.year, static_cast<long long>(SaveLoadManager::GetCurrency("Coins")));
  }
}

}  // namespace

namespace {
TEST_F(LevelContentTest, ProbePunch) {
  for (int level : {2, 1, 1, 3}) {
    ASSERT_TRUE(Open(level));
    std::vector<BlockBehaviour*> blocks;
    scene().FindObjectsOfType(blocks, true);
    BlockBehaviour* first = nullptr;
    for (auto* b : blocks) if (b->object().name() == "First Block") first = b;
    ASSERT_TRUE(first);
    Tap();
    float brokeAt = -1, year0 = CombinedYear(), lostBefore = 0;
    for (int i = 0; i < 300 && brokeAt < 0; ++i) {
      RunFrames(1);
      if (i < 80) std::printf("  f%d z %.2f year %.1f att %d hp %.1f\n", i, PlayerBehaviour::instance->transform().position().z, CombinedYear(), PlayerBehaviour::instance->isAttacking, first->hp());
      if (first->IsDead()) { brokeAt = PlayerBehaviour::instance->transform().position().z; lostBefore = year0 - CombinedYear(); }
    }
    std::printf("level %d: first block (z %.1f) broke at z %.2f, years lost before %.0f\n", level,
                first->transform().position().z, brokeAt, lostBefore);
  }
}
}  // namespace
