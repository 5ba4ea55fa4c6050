// The run-losing rule: the combined Year below the first fist's year ends the run, once, and only
// while the run is on. A level of the authored player character (first fist 1970) whose stats
// read a fixed 1990 Year, moved by the temporary effect.
#include "run/year_loss_rule.h"

#include <gtest/gtest.h>

#include <memory>

#include "levelflow/level_state.h"
#include "platform/core/data_assets.h"
#include "platform/core/scene_loader.h"
#include "progression/stats/stats_db.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/stored_text.h"
#include "run/movement_handler.h"
#include "run/player_behaviour.h"
#include "support/engine_fixture.h"

using Velka::Stats::StatsDB;
using Velka::Stats::StatsHandler;

namespace {

// SetYear subtracts this to get its offset, so it has to stay equal to the Year that FixedYear
// puts in the table.
constexpr float kTableYear = 1990;

std::unique_ptr<StatsDB> FixedYear() {
  auto db = std::make_unique<StatsDB>();
  db->stats.emplace_back("Year", "", platform::SpriteRef{}, 10, kTableYear, kTableYear,
                         StatTypes::Year);
  db->stats.emplace_back("Rate", "", platform::SpriteRef{}, 10, 1, 1, StatTypes::Rate);
  return db;
}

// The level nests the player_character prefab under the runner, and both the MovementHandler and
// the rule refer to that same child by its id.
class YearLossRuleTest : public testing_support::EngineFixture {
 protected:
  YearLossRuleTest() {
    // The table goes in before the scene loads, because the StatsHandler in the scene text refers
    // to it by this name.
    engine->dataAssets().Put("year_rule_stats", FixedYear());
    platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [
      {"id": "flow", "name": "Flow", "components": [{"type": "LevelState"}]},
      {"id": "stats", "name": "Stats",
       "components": [{"type": "StatsHandler", "fields": {"statsDB": "year_rule_stats"}}]},
      {"id": "runner", "name": "Runner",
       "components": [{"type": "MovementHandler", "fields": {"player": "#character", "speed": 4}}],
       "children": [{"prefab": "player_character", "id": "character", "name": "Character"}]},
      {"id": "rule", "name": "Rule",
       "components": [{"type": "YearLossRule", "fields": {"player": "#character"}}]}]})",
                                                 "year_rule_level.json");
    player = PlayerBehaviour::instance.get();
    rule = scene().FindObjectOfType<YearLossRule>();
    RunFrames(1);
  }

  /// The combined Year becomes `year`.
  void SetYear(float year) {
    // The offset is counted from the table's year, not from the previous call: 1975 gives -15 and
    // a following 1970 gives -20. The cases rely on each call replacing the last effect rather
    // than adding to it.
    StatsHandler::GetInstance()->SetTempEffect(StatTypes::Year, year - kTableYear, true);
  }

  PlayerBehaviour* player = nullptr;
  YearLossRule* rule = nullptr;
};

TEST_F(YearLossRuleTest, ANewPlayerStartsSomeYearsAboveTheLine) {
  ASSERT_TRUE(player && rule);
  const auto line = YearLossRule::LeastYear(*player);
  ASSERT_TRUE(line.has_value()) << "the player's fist table is authored";
  // This reads the "stats" asset, not the fixture's fixed table, so the 1990 Year plays no part
  // here.
  const auto* year = engine->dataAssets().Get<StatsDB>("stats").GetStat(StatTypes::Year);
  ASSERT_NE(year, nullptr);
  // With the line at 1970, the level-0 Year has to be at least 1975.
  EXPECT_GE(year->EffectAt(0) - static_cast<float>(*line), 5.0f)
      << "the stat table's starting year leaves a cushion of hits";
}

TEST_F(YearLossRuleTest, EndsTheRunOnlyBelowTheLineWhileTheRunIsOn) {
  const struct {
    const char* what;
    float year;
    bool started, crossedFinish, levelEnded, deadAlready;
    bool dies;
  } cases[] = {
      {"above the line", 1975, true, false, false, false, false},
      {"at the line", 1970, true, false, false, false, false},
      {"just below the line", 1969.5f, true, false, false, false, true},
      {"far below the line", 1900, true, false, false, false, true},
      {"below, before the tap", 1900, false, false, false, false, false},
      {"below, past the finish line", 1900, true, true, false, false, false},
      {"below, after an ending began", 1900, true, false, true, false, false},
      {"below, dead already", 1900, true, false, false, true, false},
  };
  // All rows run on one loaded level, so each sets every flag it depends on before the frame runs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(player && rule);
    LevelState* flow = LevelState::GetInstance();
    flow->levelStarted = c.started;
    flow->levelFinished = c.levelEnded;
    player->isFinished = c.crossedFinish;
    player->isDead = c.deadAlready;
    MovementHandler* movement = player->movementHandler.get();
    // A row that dies leaves the speed at 0, which would make the next surviving row look like a
    // death.
    movement->speed = 4;
    SetYear(c.year);

    RunFrames(1);  // the rule watches every frame
    EXPECT_EQ(player->IsDead(), c.dies || c.deadAlready);
    // The speed tells a fresh death from an old one: in the "dead already" row IsDead is true
    // either way, but the speed must still be 4.
    EXPECT_EQ(movement->speed == 0.0f, c.dies) << "Die stops the runner";
    EXPECT_FALSE(rule->Check()) << "never a second time";

    player->isDead = false;
  }
}

}  // namespace
