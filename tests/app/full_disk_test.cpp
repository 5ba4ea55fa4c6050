// A disk that fills during play: the bot plays a level through the program's retrying store over
// a store that refuses every write. The level still ends, one line says progress cannot be
// saved, no coin flight throws, and once the disk takes writes again everything reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/headless_runner.h"
#include "app/play_session.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/store/retrying_store.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/engine_fixture.h"
#include "support/refusing_store.h"

namespace {

class FullDiskTest : public testing_support::EngineFixture {};

int CountLogged(std::string_view text) {
  int n = 0;
  for (const auto& e : platform::Log::Captured()) n += e.text.find(text) != std::string::npos;
  return n;
}

TEST_F(FullDiskTest, ALevelEndsWhileTheDiskRefusesWritesAndItsCoinsAreSavedLater) {
  testing_support::RefusingStore disk;
  platform::RetryingStore kept(disk);
  disk.SetString("Currency_Coins", "5");
  disk.refusing = true;
  platform::SettingsStore::SetCurrent(&kept);
  platform::Random::Seed(3);
  platform::Log::ClearCaptured();
  std::vector<std::string> lines;
  int64_t coins = 0;
  {
    platform::Engine runEngine(testing_support::AssetsDir());
    app::WireEngine(runEngine, {});
    runEngine.LoadSceneImmediate(1);
    app::PlaySession session(runEngine, {.autoplay = true, .levels = 1},
                             [&](const std::string& l) { lines.push_back(l); }, {});
    session.Start();
    app::HeadlessRunner::Run(runEngine, 20'000, &session);
    EXPECT_EQ(session.levelsEnded(), 1);
    coins = SaveLoadManager::GetCurrency("Coins");
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("level 1 (build index 1): won", 0), 0u) << lines.back();
  EXPECT_GT(disk.refused, 0) << "the coins were written while the disk was full";
  EXPECT_EQ(CountLogged(platform::RetryingStore::kDiskFullMessage), 1);
  EXPECT_EQ(CountLogged("threw"), 0);
  EXPECT_GT(coins, 5) << "the level's coins are kept in memory";
  EXPECT_EQ(disk.GetString("Currency_Coins"), "5");

  disk.refusing = false;
  EXPECT_TRUE(kept.Retry());
  EXPECT_EQ(disk.GetString("Currency_Coins"), std::to_string(coins));
  platform::SettingsStore::SetCurrent(&store);
}

}  // namespace
