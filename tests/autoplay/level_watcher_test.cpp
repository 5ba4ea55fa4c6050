// The watcher's per-level counts of defeated enemies and broken bags and meters, on the picture
// scenes that hold them: targets are knocked down through their own damage call, before or after
// the ending began, and the counts show in the report of the level once it is left.
#include "autoplay/level_watcher.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

namespace {

using autoplay::LevelWatcher;

constexpr float kKnockOut = 1e6f;

template <typename T>
void KnockDown(platform::Scene& scene, int count) {
  std::vector<T*> all;
  scene.FindObjectsOfType(all);
  ASSERT_LE(count, static_cast<int>(all.size()));
  for (int i = 0; i < count; ++i) all[i]->TakeDamage(kKnockOut, {0, 0, 1});
}

class LevelWatcherTest : public testing_support::EngineFixture {
 protected:
  long long frame = 0;
  LevelWatcher watcher;
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      engine->Frame(testing_support::kFrameSeconds);
      watcher.Observe(*engine, ++frame);
    }
  }
};

TEST_F(LevelWatcherTest, CountsTheTargetsDownWhenTheLevelIsLeft) {
  struct Case {
    const char* name;
    const char* scene;
    int enemies, bags, meters;  // knocked down while running
    bool afterEnding;           // knocked down once the ending began
  };
  const std::vector<Case> cases = {
      {"nothing down", "scenes/punch_targets.json", 0, 0, 0, false},
      {"a bag and the meter", "scenes/punch_targets.json", 0, 1, 1, false},
      {"both bags", "scenes/punch_targets.json", 0, 2, 0, false},
      {"on the finish stretch, after the ending began", "scenes/punch_targets.json", 0, 2, 1, true},
      {"the enemy", "scenes/enemy_test.json", 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    const int index = testing_support::BuildIndexOf(*engine, c.scene);
    ASSERT_GE(index, 0) << c.scene;
    engine->LoadSceneImmediate(index);
    Step(2);
    LevelState* level = LevelState::GetInstance();
    ASSERT_TRUE(level) << c.name;
    level->levelStarted = true;
    Step(1);
    if (c.afterEnding) {
      level->levelFinished = true;
      Step(1);
    }
    KnockDown<EnemyBehaviour>(scene(), c.enemies);
    KnockDown<PunchingBagBehaviour>(scene(), c.bags);
    KnockDown<PunchMeter>(scene(), c.meters);
    Step(30);
    level->levelFinished = true;
    Step(1);
    const size_t before = watcher.endings().size();
    engine->LoadSceneImmediate(index);  // leaving: the same scene again
    Step(1);
    ASSERT_EQ(watcher.endings().size(), before + 1) << c.name;
    const LevelWatcher::Ending& e = watcher.endings().back();
    EXPECT_EQ(e.enemies, c.enemies) << c.name;
    EXPECT_EQ(e.bags, c.bags) << c.name;
    EXPECT_EQ(e.meters, c.meters) << c.name;
    EXPECT_NE(
        e.Line().find(fmt::format("enemies {}, bags {}, meters {}", c.enemies, c.bags, c.meters)),
        std::string::npos)
        << e.Line();
  }
}

}  // namespace
