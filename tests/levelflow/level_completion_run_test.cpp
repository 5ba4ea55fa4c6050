// A whole level run headless on the level interface prefab: the first tap through scripted input,
// five seconds of play with coins earned, the C key, the level-end stats closed by their control,
// the prize counting up with display-only coin icons, and what analytics recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_flow_fixture.h"
#include "levelflow/in_game_ui.h"
#include "platform/services/log.h"

namespace {

using levelflow_testing::LevelFlowFixture;

class LevelCompletionRunTest : public LevelFlowFixture {};

/// The number in a count-up text "+N".
long long Shown(const std::string& text) {
  EXPECT_EQ(text.rfind('+', 0), 0u) << text;
  return std::stoll(text.substr(1));
}

TEST_F(LevelCompletionRunTest, TapRunFiveSecondsPressCAndThePrizeCountsUp) {
  for (int i = 0; i < 2; ++i) SaveLoadManager::IncreaseFakeLevel();  // shown as level 3
  SaveLoadManager::SetCurrency("Coins", 40);
  InGameUI& ui = OpenLevel(2);
  EXPECT_EQ(ui.levelText->text(), "关卡 3");

  Tap("Tap To Start Panel");
  ASSERT_TRUE(ui.levelStarted);
  EXPECT_EQ(ui.levelEndPrizeMoney, 40) << "the balance at the tap";
  Wait(2.5);
  Key("Space");  // 100 coins earned during the run
  Wait(2.5);
  EXPECT_FALSE(ui.levelFinished);

  Key("C");
  EXPECT_TRUE(ui.levelFinished);
  Wait(1.25);
  ASSERT_TRUE(Find("Level End Stats").activeSelf());
  EXPECT_TRUE(Find("Confetti Rain").activeSelf());
  EXPECT_FALSE(Find("Top Bar/Pause Button").activeSelf());
  EXPECT_EQ(ui.levelEndPrizeMoney, 100) << "coins earned since the tap";
  Wait(1.0);
  EXPECT_FALSE(Find("Level Complete Panel").activeSelf()) << "waits for the stats to close";

  Tap("Level End Stats/Stats Window/Stats Close Button");
  ASSERT_TRUE(Find("Level Complete Panel").activeSelf());
  std::vector<std::string> texts;
  size_t mostIcons = 0;
  for (int frame = 0; frame < 90; ++frame) {
    RunFrames(1);
    if (texts.empty() || texts.back() != ui.prizeMoneyText->text()) {
      texts.push_back(ui.prizeMoneyText->text());
    }
    mostIcons = std::max(mostIcons, coins().flightsInAir());
  }
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.front(), "0") << "until 0.7 s have passed";
  EXPECT_EQ(texts.back(), "+100");
  long long last = -1;
  int between = 0;
  for (size_t i = 1; i < texts.size(); ++i) {
    const long long n = Shown(texts[i]);
    EXPECT_GE(n, last) << "counts up";
    between += n > 0 && n < 100;
    last = n;
  }
  EXPECT_GE(between, 2) << "shown on the way up";
  EXPECT_EQ(mostIcons, 6u * 10u) << "ten icons (the prefab's cap), each a burst of empty flights";

  Wait(3.0);
  EXPECT_EQ(coins().flightsInAir(), 0u);
  EXPECT_EQ(coins().GetAmount(CurrencyTypes::Coins), 140) << "the icons carried no coins";
  EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 140);

  const auto& events = analytics();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, platform::AnalyticsEvent::kLevelStarted);
  EXPECT_EQ(events[0].level, 3);
  EXPECT_EQ(events[1].event, platform::AnalyticsEvent::kLevelCompleted);
  EXPECT_EQ(events[1].level, 3);
  for (const auto& e : platform::Log::Captured()) {
    EXPECT_NE(e.level, platform::Log::Level::Error) << e.text;
    EXPECT_NE(e.level, platform::Log::Level::Warning) << e.text;
  }
}

}  // namespace
