// RetryingStore over a store that refuses writes for a while: nothing throws, reads see what
// was written, one line says why progress is not saved, and everything kept reaches the real
// store at its first accepted write, together.
#include "platform/store/retrying_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/services/log.h"
#include "support/refusing_store.h"

namespace platform {
namespace {

// Runs a RetryingStore in front of a fake disk whose `refusing` flag each test flips, then
// compares what the store answers with what the disk really holds. Log capture is process-wide
// state, so it is started and emptied before each test and stopped after it, which lets tests
// count messages from their own run.
class RetryingStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Log::StartCapture();
    Log::ClearCaptured();
  }
  void TearDown() override {
    Log::StopCapture();
    Log::SetConsoleEnabled(true);
  }
  static int Logged(std::string_view text) {
    const auto& lines = Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Entry& e) {
      return e.text.find(text) != std::string::npos;
    }));
  }
  // Must stay declared before `store`, which is constructed from it: members are built in this
  // order and destroyed in reverse.
  testing_support::RefusingStore disk;
  RetryingStore store{disk};
};

TEST_F(RetryingStoreTest, RefusedWritesAreKeptAndWrittenOnceTheDiskTakesThem) {
  store.SetString("Currency_Coins", "10");
  disk.refusing = true;
  for (int coins = 11; coins <= 40; ++coins) {
    EXPECT_NO_THROW(store.SetString("Currency_Coins", std::to_string(coins)));
  }
  EXPECT_NO_THROW(store.SetInt("Stat_Rate", 3));
  EXPECT_NO_THROW(store.DeleteKey("highScore"));
  // The loop makes 30 writes and two more calls follow, so a count above 30 shows that writes go
  // on trying the disk during a spell.
  EXPECT_GT(disk.refused, 30);
  EXPECT_EQ(store.GetString("Currency_Coins"), "40");
  EXPECT_EQ(store.GetInt("Stat_Rate"), 3);
  EXPECT_EQ(store.GetFloat("Stat_Rate", -1.0f), -1.0f) << "kept values keep their kind";
  EXPECT_EQ(disk.GetString("Currency_Coins"), "10");
  // Waiting changes are counted per key: the 30 coin writes collapse into one, plus Stat_Rate and
  // the deletion of highScore.
  EXPECT_EQ(store.waitingCount(), 3u);
  EXPECT_EQ(Logged(RetryingStore::kDiskFullMessage), 1) << "one line for the whole spell";

  disk.refusing = false;
  // This accepted write alone brings the kept ones along; Retry() is not needed here.
  store.SetFloat("soundVolume", 0.5f);
  EXPECT_EQ(disk.GetString("Currency_Coins"), "40");
  EXPECT_EQ(disk.GetInt("Stat_Rate"), 3);
  EXPECT_EQ(disk.GetFloat("soundVolume"), 0.5f);
  EXPECT_EQ(store.waitingCount(), 0u);
  EXPECT_EQ(Logged("progress is saved again"), 1);

  disk.refusing = true;
  store.SetInt("fakeLevel", 2);
  EXPECT_EQ(Logged(RetryingStore::kDiskFullMessage), 2) << "a new spell is told again";
  disk.refusing = false;
  EXPECT_TRUE(store.Retry());
  EXPECT_EQ(disk.GetInt("fakeLevel"), 1 + 1);
}

TEST_F(RetryingStoreTest, WritesTogetherReachTheStoreTogether) {
  // Stays -1 if the group's body never runs, so 0 proves that the check inside it happened.
  int seen = -1;
  store.WriteTogether([&] {
    store.SetInt("fakeLevel", 5);
    seen = disk.HasKey("fakeLevel") ? 1 : 0;
    store.SetInt("lastPlayedLevel", 4);
  });
  EXPECT_EQ(seen, 0) << "nothing is written before the group ends";
  EXPECT_EQ(disk.GetInt("fakeLevel"), 5);
  EXPECT_EQ(disk.GetInt("lastPlayedLevel"), 4);

  EXPECT_THROW(store.WriteTogether([&] { throw std::logic_error("caller fault"); }),
               std::logic_error);
  store.SetInt("hapticState", 0);
  // The default of 1 differs from the stored 0, so a missing key would fail here.
  EXPECT_EQ(disk.GetInt("hapticState", 1), 0) << "a throwing group leaves the store usable";
}

}  // namespace
}  // namespace platform
