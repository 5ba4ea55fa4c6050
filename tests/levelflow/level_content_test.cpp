// The game's ten levels as content, each played headless on the physics world: it loads with
// nothing logged and every level owner in place, its finish line stands 150 to 250 units down the
// track, the first block breaks to the first punch at the starting stats, a character that never
// steers loses it, and one that steers wins it in 40 to 70 seconds of game time, with the progress
// bar following and nothing logged on the way.
#include <gtest/gtest.h>

#include <vector>

#include "lane_steering.h"
#include "level_run_fixture.h"
#include "levelflow/audio_manager.h"
#include "levelflow/message_manager.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "run/camera_handler.h"
#include "run/year_loss_rule.h"
#include "targets/block_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

using platform::Log;

namespace {

using levelflow_testing::kGameLevels;
using levelflow_testing::LevelRunFixture;

// The tests call Open first and stop on failure, because Play dereferences the player and
// interface instances without a null check. Where a run is needed, Tap follows Open, and Play then
// advances frames until the interface reports the level finished or the time limit is reached.
class LevelContentTest : public LevelRunFixture {
 protected:
  /// The level's progress bar value.
  static float Progress() {
    // A missing interface or slider reads as -1, which cannot pass the later checks for more than
    // 0.1 or for exactly 1.
    return InGameUI::instance && InGameUI::instance->progressSlider
               ? InGameUI::instance->progressSlider->value()
               : -1.0f;
  }
};

TEST_F(LevelContentTest, EveryLevelLoadsCompleteWithNothingLogged) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Cleared before Open so that messages from loading this level are kept and those of the
    // previous pass are not blamed on it.
    Log::ClearCaptured();
    ASSERT_TRUE(Open(level));
    // Half a second of frames without a tap, so messages logged by the first updates are caught as
    // well as those from loading.
    RunFrames(30);
    for (const auto& entry : Log::Captured()) {
      EXPECT_EQ(entry.level, Log::Level::Info) << entry.text;
    }
    InGameUI* ui = InGameUI::instance.get();
    PlayerBehaviour* player = PlayerBehaviour::instance.get();
    EXPECT_EQ(ui->levelCountOfGame, kGameLevels);
    EXPECT_TRUE(ui->audioManager);
    auto* stats = Velka::Stats::StatsHandler::GetInstance();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->stats.size(), 5u) << "a shop row per stat";
    for (const auto& row : stats->stats) EXPECT_TRUE(row.statUI) << "every row has its view";
    EXPECT_NE(CurrenciesHandler::GetInstance(), nullptr);
    EXPECT_TRUE(MessageManager::Instance);
    EXPECT_TRUE(CameraHandler::instance);
    EXPECT_TRUE(player->finishHandler && player->endRunCam) << "the finish is wired to the player";
    auto* rule = scene().FindObjectOfType<YearLossRule>();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->player.get(), player);

    // Measured along z from where the character waits, since nothing has been tapped yet.
    const float track =
        player->finishHandler->transform().position().z - player->transform().position().z;
    EXPECT_GE(track, 150.0f);
    EXPECT_LE(track, 250.0f);
  }
}

TEST_F(LevelContentTest, EveryFinishEndsInEndBagsAndEveryDropAndMeterHasWhatItPaysWith) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(Open(level));
    std::vector<PunchingBagBehaviour*> bags;
    scene().FindObjectsOfType(bags);
    int endBags = 0;
    bool drops = false;
    for (auto* bag : bags) {
      // The flag and the hierarchy must agree both ways: an unflagged bag under the finish fails,
      // and so does a flagged one out on the track.
      const bool inFinish = bag->object().GetComponentInParent<FinishHandler>() != nullptr;
      EXPECT_EQ(bag->isEndObj, inFinish)
          << bag->object().name() << ": end bags stand in the finish";
      endBags += bag->isEndObj ? 1 : 0;
      // Only bags outside the finish call for a coin pickup here; a level with end bags alone and
      // no fighters skips the pickup check below.
      drops = drops || !bag->isEndObj;
    }
    EXPECT_GE(endBags, 3) << "a row of end bags across the finish stretch";

    std::vector<EnemyBehaviour*> enemies;
    scene().FindObjectsOfType(enemies);
    if (level >= 3) {
      EXPECT_FALSE(enemies.empty()) << "fighters from the third level on";
    }
    drops = drops || !enemies.empty();
    if (drops) {
      const Currency3D* pickup =
          CurrenciesHandler::GetInstance()->Get3DCurrency(CurrencyTypes::Coins);
      ASSERT_NE(pickup, nullptr) << "fighters and bags drop a copy of the coin pickup";
      EXPECT_FALSE(pickup->object().activeInHierarchy()) << "the template itself lies nowhere";
    }

    std::vector<PunchMeter*> meters;
    scene().FindObjectsOfType(meters);
    for (auto* meter : meters) {
      // A level without meters passes; where one exists, the reward it finds must have a door
      // template of the meter's own reward type and a positive value.
      const PunchMeter::Reward* reward = meter->FindReward();
      ASSERT_NE(reward, nullptr) << meter->object().name() << " pays a gate of its stat";
      ASSERT_TRUE(reward->doorTemplate);
      EXPECT_EQ(reward->doorTemplate->type, meter->rewardType);
      EXPECT_GT(reward->value, 0.0f);
    }
  }
}

TEST_F(LevelContentTest, TheFirstPunchAtTheStartingStatsBreaksTheFirstBlockBeforeItIsReached) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Wiped before Open, which then stores the level to play; wiping afterwards could undo that.
    store.DeleteAll();  // the starting stats: every stat at level 0
    ASSERT_TRUE(Open(level));
    // The nearest block ahead of the start.
    std::vector<BlockBehaviour*> blocks;
    // The search order is not relied on: the loop keeps the smallest z, so blocks at 30, 12 and 18
    // give the one at 12.
    scene().FindObjectsOfType(blocks);
    BlockBehaviour* first = nullptr;
    for (auto* b : blocks) {
      if (!first || b->transform().position().z < first->transform().position().z) first = b;
    }
    ASSERT_NE(first, nullptr);
    Tap();
    const float startYear = CombinedYear();
    // At most 240 frames, or four seconds. The loop stops on the frame the block dies, so the Year
    // is compared at that moment and not after later collisions.
    for (int i = 0; i < 240 && !first->IsDead(); ++i) RunFrames(1);
    EXPECT_TRUE(first->IsDead());
    EXPECT_FLOAT_EQ(CombinedYear(), startYear) << "broken before the character ran into it";
  }
}

TEST_F(LevelContentTest, ACharacterThatNeverSteersLosesEveryLevel) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    store.DeleteAll();
    ASSERT_TRUE(Open(level));
    Tap();
    // No per-frame callback is passed, so nothing steers. The 90 seconds are only a ceiling, as
    // Play returns once the level is finished.
    const auto out = Play(90.0f);
    EXPECT_TRUE(out.lost);
    EXPECT_FALSE(out.crossed) << "lost before the finish line";
    EXPECT_LT(out.year, 1970.0f) << "out of years";
    EXPECT_TRUE(InGameUI::instance->levelFinished) << "the fail ending runs";
  }
}

TEST_F(LevelContentTest, ASteeringCharacterWinsEveryLevelInFortyToSeventySeconds) {
  for (int level = 1; level <= kGameLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    store.DeleteAll();
    Log::ClearCaptured();
    ASSERT_TRUE(Open(level));
    Tap();
    EXPECT_LT(Progress(), 0.01f) << "at the start";
    // These 720 frames leave the run unfinished, so the next Play carries on from the same
    // position without another tap.
    const auto half = Play(12.0f, levelflow_testing::LaneSteering{});
    ASSERT_FALSE(half.lost);
    EXPECT_GT(Progress(), 0.1f);
    EXPECT_LT(Progress(), 0.6f);
    const auto out = Play(90.0f, levelflow_testing::LaneSteering{});
    EXPECT_TRUE(out.won);
    // Each Play counts from zero, so the two legs are added: 12 seconds plus a second leg of 38
    // gives 50. The second leg must therefore last about 28 to 58 seconds.
    const float seconds = half.seconds + out.seconds;
    EXPECT_GE(seconds, 40.0f);
    EXPECT_LE(seconds, 70.0f);
    EXPECT_FLOAT_EQ(Progress(), 1.0f) << "full once past the finish line";
    // Nothing has been cleared since before Open, so this covers loading, the tap and both legs of
    // the run.
    for (const auto& entry : Log::Captured()) {
      EXPECT_EQ(entry.level, Log::Level::Info) << entry.text;
    }
  }
}

}  // namespace
