// The bot on the run test level (physics on): it taps the start panel through the input system,
// then steers past the obstacles the straight line runs into.
#include "autoplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "progression/cards/cards_handler.h"
#include "progression/cards/info_panel.h"
#include "progression/stats/stats_handler.h"
#include "run/player_behaviour.h"
#include "support/engine_fixture.h"
#include "targets/door_behaviour.h"
#include "targets/punch_meter.h"

namespace {

using autoplay::AutoplayBot;
using autoplay::LevelWatcher;

class AutoplayBotTest : public testing_support::EngineFixture {
 protected:
  AutoplayBotTest() { app::WireEngine(*engine); }

  void Load() {
    const int index = testing_support::BuildIndexOf(*engine, "scenes/run_test.json");
    ASSERT_GE(index, 0);
    engine->LoadSceneImmediate(index);
  }
  // Runs `frames` frames with the bot steering when `bot` is set; returns the years the
  // character lost to what it ran into.
  float Run(AutoplayBot* bot, long long frames) {
    for (long long f = 0; f < frames; ++f) {
      if (bot) bot->Tick(*engine, watcher, f, actions);
      engine->Frame(testing_support::kFrameSeconds);
      watcher.Observe(*engine, f + 1);
    }
    return -Velka::Stats::StatsHandler::GetInstance()->GetTempEffect(StatTypes::Year);
  }

  LevelWatcher watcher;
  std::vector<autoplay::BotAction> actions;
  std::vector<std::string> lines;
};

// The test level's obstacles stand at z 25 to 85, one of them on the centre line at z 65.
constexpr long long kPastTheObstacles = 16 * 60 + 30;

TEST_F(AutoplayBotTest, TapsToStartThenSteersPastEveryObstacle) {
  Load();
  AutoplayBot bot([this](const std::string& l) { lines.push_back(l); });
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("spend rule"), std::string::npos);
  const float lost = Run(&bot, kPastTheObstacles);
  EXPECT_TRUE(LevelState::GetInstance()->levelStarted) << "the tap went through the panel";
  EXPECT_EQ(watcher.phase(), LevelWatcher::Phase::Running);
  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  ASSERT_TRUE(player);
  EXPECT_GT(player->transform().position().z, 90.0f);
  EXPECT_EQ(lost, 0.0f) << "no obstacle was touched";
  EXPECT_GT(player->punchesThrown(), 0);
}

TEST_F(AutoplayBotTest, WithoutSteeringTheStraightLineHitsAnObstacle) {
  Load();
  engine->GetSystem<platform::InputSystem>()->Play(
      platform::ScriptedInput().Down(20, {540, 960}).Up(21, {540, 960}));
  EXPECT_GT(Run(nullptr, kPastTheObstacles), 0.0f);
}

// A lost level: the bot uses the restart control, the watcher reports the loss, and the same
// level comes again with the same shown number.
TEST_F(AutoplayBotTest, AfterALossTheLevelIsRestarted) {
  const int boot = testing_support::BuildIndexOf(*engine, "scenes/boot.json");
  const int first = testing_support::BuildIndexOf(*engine, "scenes/level_1.json");
  ASSERT_GE(boot, 0);
  engine->LoadSceneImmediate(boot);
  AutoplayBot bot([this](const std::string& l) { lines.push_back(l); });
  long long f = 0;
  auto step = [&] {
    bot.Tick(*engine, watcher, f, actions);
    engine->Frame(testing_support::kFrameSeconds);
    watcher.Observe(*engine, ++f);
  };
  while (f < 2000 &&
         !(watcher.phase() == LevelWatcher::Phase::Running && watcher.framesInLevel() > 120)) {
    step();
  }
  ASSERT_EQ(watcher.phase(), LevelWatcher::Phase::Running);
  ASSERT_EQ(engine->activeSceneIndex(), first);
  const int serial = watcher.levelSerial();
  PlayerBehaviour::instance->Die();
  while (f < 4000 && watcher.levelSerial() == serial) step();

  ASSERT_EQ(watcher.endings().size(), 1u);
  const LevelWatcher::Ending& lost = watcher.endings()[0];
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.buildIndex, first);
  EXPECT_EQ(lost.shownLevel, 1);
  EXPECT_GT(lost.distance, 0.0f);
  EXPECT_EQ(engine->activeSceneIndex(), first) << "the same level again";
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.back().kind, autoplay::BotAction::Kind::RestartLevel);
  EXPECT_EQ(watcher.phase(), LevelWatcher::Phase::Waiting) << "waiting for the next tap";
}

// A pack that raises the pack level opens the new-level popup over the start panel: the bot
// closes it with the popup's own button (a recorded action) and the level starts.
TEST_F(AutoplayBotTest, ClosesTheNewLevelPopupAfterAPackLevelRise) {
  // Every upgrade bought: the coins go to packs, and one card more reaches the next level.
  for (const char* stat : {"Rate", "Year", "Range", "Power", "Income"}) {
    store.SetInt(std::string("Stat_") + stat, 999);
  }
  store.SetString("Currency_Coins", "150");  // one pack of 100
  store.SetInt("PunchBoughtCardscount", 49);
  engine->LoadSceneImmediate(testing_support::BuildIndexOf(*engine, "scenes/level_1.json"));
  AutoplayBot bot([this](const std::string& l) { lines.push_back(l); });
  long long f = 0;
  while (f < 1500 && watcher.phase() != LevelWatcher::Phase::Running) {
    bot.Tick(*engine, watcher, f, actions);
    engine->Frame(testing_support::kFrameSeconds);
    watcher.Observe(*engine, ++f);
  }
  auto did = [&](autoplay::BotAction::Kind kind) {
    return std::any_of(actions.begin(), actions.end(),
                       [&](const autoplay::BotAction& a) { return a.kind == kind; });
  };
  ASSERT_TRUE(did(autoplay::BotAction::Kind::BuyPack));
  EXPECT_GE(Velka::Cards::CardsHandler::GetInstance()->boughtCardLevel, 1) << "the level rose";
  EXPECT_TRUE(did(autoplay::BotAction::Kind::CloseInfoPopup));
  const Velka::Cards::InfoPanel* popup = Velka::Cards::InfoPanel::GetInstance();
  ASSERT_TRUE(popup && popup->panel);
  EXPECT_FALSE(popup->panel->activeSelf());
  EXPECT_EQ(watcher.phase(), LevelWatcher::Phase::Running) << "the tap went through after it";
}

}  // namespace

// The targets picture scene, started by hand (it has no start panel), with its punch meter moved
// off the straight line: the bot lines up with it, the character punches it empty, and the Power
// gate it launches is taken.
TEST_F(AutoplayBotTest, PopsThePunchMeterAndTakesItsRewardGate) {
  const int index = testing_support::BuildIndexOf(*engine, "scenes/punch_targets.json");
  ASSERT_GE(index, 0);
  engine->LoadSceneImmediate(index);
  AutoplayBot bot(nullptr);
  long long f = 0;
  auto step = [&](long long n) {
    for (long long i = 0; i < n; ++i) {
      bot.Tick(*engine, watcher, f, actions);
      engine->Frame(testing_support::kFrameSeconds);
      watcher.Observe(*engine, ++f);
    }
  };
  step(2);
  LevelState::GetInstance()->levelStarted = true;
  PunchMeter* meter = engine->scene().FindObjectOfType<PunchMeter>();
  ASSERT_TRUE(meter);
  const glm::vec3 at = meter->transform().position();
  meter->transform().SetPosition({-2.8f, at.y, at.z});
  step(60 * 12);
  EXPECT_TRUE(meter->IsDead()) << "punched empty";
  DoorBehaviour* gate = meter->spawnedGate();
  ASSERT_TRUE(gate) << "the reward gate was launched";
  EXPECT_TRUE(gate->touchedToDoor()) << "and taken";
}
