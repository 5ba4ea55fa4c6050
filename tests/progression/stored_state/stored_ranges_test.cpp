// Every key the game keeps, damaged or edited by hand: a value outside its range, or a row of
// another kind, is read as absent (or, where absent would wipe out progress, taken as the
// nearest end of its range) with a warning naming the key, and a real level starts on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "levelflow/in_game_ui.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/cards_handler.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stat.h"
#include "progression/stats/stats_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/finish_handler.h"
#include "support/engine_fixture.h"

namespace {

using platform::Log;
using Velka::Cards::CardsHandler;
using Velka::Stats::StatsHandler;

// What the level shows after it started on the stored data.
struct Seen {
  // The numbers start at values a healthy level does not show, so a field StartLevel fails to fill
  // stands out. If no Year row were found, for example, the level would stay -1 and the first
  // assertion of the test would stop it.
  int yearLevel = -1;
  int yearMaxLevel = -1;
  int yearPrice = -1;
  int64_t coins = -1;
  int activeScene = -1;
  std::string levelLabel;
  float volume = -1.0f;
  bool haptics = false;
  glm::vec3 record{-1.0f};
  int card0Level = -1, card0Count = -1, topCardLevel = -1;
  int packCounter = -1, packLevel = -1, topPackLevel = -1;
  // Starts at -2 because -1 is a real reading here: it is what an empty slot is expected to
  // report.
  int slot0Card = -2;
};

// Lets a test start the real first level on whatever the store holds and see the result as plain
// values. The rows have to be in the store before StartLevel is called, because the handlers are
// read only after the scene has loaded.
class StoredRangesTest : public testing_support::EngineFixture {
 protected:
  // Loads the level, gives it a few frames, then copies what the handlers, the UI and the cards
  // show into a Seen. Copying lets the caller keep a result, such as the fresh one, after a later
  // call has loaded the scene again.
  Seen StartLevel() {
    level1 = testing_support::BuildIndexOf(*engine, "scenes/level_1.json");
    // EXPECT, since gtest's ASSERT macros need a function returning void and this one returns a
    // value.
    EXPECT_GE(level1, 0);
    engine->LoadSceneImmediate(level1);
    RunFrames(3);
    Seen s;
    const StatsHandler* stats = StatsHandler::GetInstance();
    for (const auto& row : stats->stats) {
      // The stats list is searched by type, so the result does not depend on where the Year row
      // stands in it.
      if (row.StatType() != StatTypes::Year) continue;
      s.yearLevel = row.GetStat()->Level();
      s.yearMaxLevel = row.GetStat()->MaxLevel();
      s.yearPrice = row.price;
    }
    s.coins = CurrenciesHandler::GetInstance()->GetAmount(CurrencyTypes::Coins);
    s.activeScene = engine->activeSceneIndex();
    const InGameUI* ui = InGameUI::instance.get();
    s.levelLabel = ui->levelText->text();
    s.volume = ui->volumeSlider->value();
    s.haptics = ui->hapticIsOn;
    s.record = scene().FindObjectOfType<FinishHandler>(true)->highScorePos;
    CardsHandler* cards = CardsHandler::GetInstance();
    cards->Purchase(7);  // loads the collection (an offer the balance never covers)
    s.card0Level = cards->GetCard(0)->Level();
    s.card0Count = cards->GetCard(0)->CardCount();
    // Written out here and not read from a card, so a change to the top card level has to be
    // repeated on this line.
    s.topCardLevel = 14;
    s.packCounter = cards->boughtCardCounter;
    s.packLevel = cards->boughtCardLevel;
    // The top pack level equals the number of entries in the upgrade table, so this follows the
    // data when entries are added.
    s.topPackLevel = static_cast<int>(cards->buyUpgradeNeeededCardCount.size());
    s.slot0Card = cards->equipSlots.at(0).CardID();
    // Runs before returning so that anything logged while drawing the loaded data is still
    // captured for the caller's check.
    RunFrames(2);  // the tiles and slots draw what was loaded
    return s;
  }
  // Kept after the load because the cases with an unusable level to open expect this same scene to
  // be active.
  int level1 = -1;
};

// Starts the level once per damaged row and checks both the value shown and the log. A case either
// falls back to the absent value, as Stat_Year of -5 reads 0, or is held at an end of the range,
// as 999 reads the top level. In-range neighbours such as 50 must pass through silently.
TEST_F(StoredRangesTest, EveryKeyOutsideItsRangeReadsAsAbsentOrClampedWithAWarning) {
  // The baseline, taken before any row is written. The price and record cases compare with it, so
  // they keep working if the scene's own starting values change.
  const Seen fresh = StartLevel();
  ASSERT_EQ(fresh.yearLevel, 0);
  // A positive starting price makes the stored -100 surely lie below it, and rules out the
  // unfilled -1.
  ASSERT_GT(fresh.yearPrice, 0);
  constexpr int kHuge = std::numeric_limits<int32_t>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using Check = std::function<void(const Seen&)>;
  const struct Case {
    const char* what;
    std::function<void()> stored;
    const char* warnedKey;  // nullptr: a value in range, no warning
    // Receives the values of the finished start. Checks that need the baseline or the scene index
    // capture them from the test.
    Check check;
    int warnings = 1;  // lines naming warnedKey: one per bad value
  } cases[] = {
      {"stat level below 0", [&] { store.SetInt("Stat_Year", -5); }, "Stat_Year",
       [](const Seen& s) { EXPECT_EQ(s.yearLevel, 0); }},
      {"stat level above the top: kept as the top", [&] { store.SetInt("Stat_Year", 999); },
       "Stat_Year", [](const Seen& s) { EXPECT_EQ(s.yearLevel, s.yearMaxLevel); }},
      {"stat level at the top", [&] { store.SetInt("Stat_Year", 50); }, nullptr,
       [](const Seen& s) { EXPECT_EQ(s.yearLevel, 50); }},
      {"stat level stored as text", [&] { store.SetString("Stat_Year", "7"); }, "Stat_Year",
       [](const Seen& s) { EXPECT_EQ(s.yearLevel, 0); }},
      {"price below the row's start", [&] { store.SetInt("StatPrice年份", -100); }, "StatPrice年份",
       [&](const Seen& s) { EXPECT_EQ(s.yearPrice, fresh.yearPrice); }},
      {"price above the start", [&] { store.SetInt("StatPrice年份", fresh.yearPrice + 9); },
       nullptr, [&](const Seen& s) { EXPECT_EQ(s.yearPrice, fresh.yearPrice + 9); }},
      {"negative balance", [&] { store.SetString("Currency_Coins", "-5"); }, "Currency_Coins",
       [](const Seen& s) { EXPECT_EQ(s.coins, 0); }},
      {"balance stored as an int", [&] { store.SetInt("Currency_Coins", 40); }, "Currency_Coins",
       [](const Seen& s) { EXPECT_EQ(s.coins, 0); }},
      {"level to open past the build list", [&] { store.SetInt("lastPlayedLevel", 99); },
       "lastPlayedLevel", [&](const Seen& s) { EXPECT_EQ(s.activeScene, level1); }},
      {"level to open stored as a float", [&] { store.SetFloat("lastPlayedLevel", 3.0f); },
       "lastPlayedLevel", [&](const Seen& s) { EXPECT_EQ(s.activeScene, level1); }},
      {"shown level below 1", [&] { store.SetInt("fakeLevel", -3); }, "fakeLevel",
       [](const Seen& s) { EXPECT_EQ(s.levelLabel, "关卡 1"); }},
      {"shown level stored as text", [&] { store.SetString("fakeLevel", "9"); }, "fakeLevel",
       [](const Seen& s) { EXPECT_EQ(s.levelLabel, "关卡 1"); }},
      {"volume above 1", [&] { store.SetFloat("soundVolume", 7.5f); }, "soundVolume",
       [](const Seen& s) { EXPECT_EQ(s.volume, 1.0f); }},
      {"volume not a number", [&] { store.SetFloat("soundVolume", nan); }, "soundVolume",
       [](const Seen& s) { EXPECT_EQ(s.volume, 1.0f); }},
      {"volume in range", [&] { store.SetFloat("soundVolume", 0.25f); }, nullptr,
       [](const Seen& s) { EXPECT_EQ(s.volume, 0.25f); }},
      {"haptics 2 is off, as described", [&] { store.SetInt("hapticState", 2); }, nullptr,
       [](const Seen& s) { EXPECT_FALSE(s.haptics); }},
      {"haptics stored as text", [&] { store.SetString("hapticState", "0"); }, "hapticState",
       [](const Seen& s) { EXPECT_TRUE(s.haptics); }},
      {"record that is not a number", [&] { store.SetString("highScore", "nan,1,2"); }, "highScore",
       [&](const Seen& s) { EXPECT_EQ(s.record, fresh.record); }},
      {"record stored as an int", [&] { store.SetInt("highScore", 5); }, "highScore",
       [&](const Seen& s) { EXPECT_EQ(s.record, fresh.record); }},
      {"card level and copies past any use: kept as the top",
       [&] {
         // Count and level are both 2147483647 in one list item, so two warnings are expected,
         // each naming the item by its index.
         store.SetString("PunchCardLevels", R"({"list":[{"id":0,"count":)" + std::to_string(kHuge) +
                                                R"(,"level":)" + std::to_string(kHuge) + "}]}");
       },
       "PunchCardLevels[0]",
       [](const Seen& s) {
         // The level is held at the top and the copies at 1000000000, a limit below the largest
         // int; neither falls back to 0, which would erase progress.
         EXPECT_EQ(s.card0Level, s.topCardLevel);
         EXPECT_EQ(s.card0Count, 1000000000);
       },
       2},
      {"negative card level and copies",
       [&] { store.SetString("PunchCardLevels", R"({"list":[{"id":0,"count":-1,"level":-4}]})"); },
       "PunchCardLevels[0]",
       [](const Seen& s) {
         // Below the range there is nothing to preserve, so both become 0, again with one warning
         // each.
         EXPECT_EQ(s.card0Level, 0);
         EXPECT_EQ(s.card0Count, 0);
       },
       2},
      {"negative pack counter", [&] { store.SetInt("PunchBoughtCardscount", -1); },
       "PunchBoughtCardscount", [](const Seen& s) { EXPECT_EQ(s.packCounter, 0); }},
      {"pack level past the top: kept as the top",
       [&] { store.SetInt("PunchBoughtCardslevel", 99); }, "PunchBoughtCardslevel",
       [](const Seen& s) { EXPECT_EQ(s.packLevel, s.topPackLevel); }},
      {"equipped id past the catalogue",
       [&] { store.SetString("PunchEquippedCards", R"({"list":[57,-1,-1]})"); },
       "PunchEquippedCards[0]", [](const Seen& s) { EXPECT_EQ(s.slot0Card, -1); }},
      {"equipped list stored as an int", [&] { store.SetInt("PunchEquippedCards", 3); },
       "PunchEquippedCards", [](const Seen& s) { EXPECT_EQ(s.slot0Card, -1); }},
  };
  for (const auto& c : cases) {
    // Adds the case's name to failures raised inside StartLevel and the check, which do not
    // mention it themselves.
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    c.stored();
    // Placed after the row is written and right before the level starts, so the lines counted
    // below come from this start alone.
    Log::ClearCaptured();
    const Seen seen = StartLevel();
    c.check(seen);
    int naming = 0;
    for (const auto& e : Log::Captured()) {
      // Info lines are normal while a level loads and are left out; each remaining line must be
      // accounted for.
      if (e.level == Log::Level::Info) continue;
      // The pointer is tested first because searching for a null text is not allowed. For an
      // in-range case it is null, so each remaining line goes to the failure branch.
      if (c.warnedKey && e.text.find(c.warnedKey) != std::string::npos) {
        ++naming;
      } else {
        ADD_FAILURE() << "unexpected: " << e.text;
      }
    }
    if (c.warnedKey) {
      // An exact count, so a repeated warning fails just as a missing one does.
      EXPECT_EQ(naming, c.warnings) << "lines naming " << c.warnedKey;
    }
  }
}

}  // namespace
