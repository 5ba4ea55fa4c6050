// SaveLoadManager: the exact key, type and encoding each operation writes, the defaults of an
// empty store, the read rules that differ between items, and unreadable stored texts.
#include "progression/stored_state/save_load_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/log.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono;
using SLM = SaveLoadManager;
using platform::Log;

// Checks the save layer against the fixture's key-value store, from both sides. Most tests are
// tables of lambdas run by one loop: a case fills the store, through SaveLoadManager or directly,
// then reads and compares. Writes are confirmed in the raw store as well as through the getter, so
// a setter and getter that agree on a wrong key or type still fail. The store and the captured log
// are shared by the cases of a test, so the loops over stored data empty the store before each
// case, and the one that looks for warnings clears the log too.
class SaveLoadManagerTest : public testing_support::EngineFixture {};

// Builds a UTC time from a calendar date plus hours and minutes. With the last two left out it
// gives midnight, the form GetNextDay is expected to return. The date is not checked here, so
// callers must pass a real one.
SLM::DateTime At(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
  return SLM::DateTime{sys_days{year{y} / month{m} / day{d}}} + hours{hour} + minutes{minute};
}

// Nothing is written first, so this relies on the fixture starting with an empty store and an
// empty log. A default of -1 marks items where 0 would be a real value to tell apart from absent,
// such as a time or a raid count.
TEST_F(SaveLoadManagerTest, EmptyStoreReadsTheDefaults) {
  struct Case {
    const char* read;
    // Each result is widened to double so one table can hold ints, floats and bools; a bool reads
    // as 0 or 1. The expected values are small whole numbers, which a double holds exactly, so
    // plain equality is enough.
    std::function<double()> value;
    double expected;
  };
  const Case cases[] = {
      {"GetCurrency(Coins)", [] { return double(SLM::GetCurrency("Coins")); }, 0},
      {"GetStat(Rate)", [] { return double(SLM::GetStat("Rate")); }, 0},
      {"GetStat(Income)", [] { return double(SLM::GetStat("Income")); }, 0},
      {"GetLastPlayedLevel", [] { return double(SLM::GetLastPlayedLevel()); }, 1},
      {"GetFakeLevel", [] { return double(SLM::GetFakeLevel()); }, 1},
      {"GetSoundVolume", [] { return double(SLM::GetSoundVolume()); }, 1},
      {"GetHapticState", [] { return double(SLM::GetHapticState()); }, 1},
      {"GetCardCounter.count", [] { return double(SLM::GetCardCounter("DeckBoughtCards").count); },
       0},
      {"GetCardCounter.level", [] { return double(SLM::GetCardCounter("DeckBoughtCards").level); },
       0},
      {"GetQuestItem.amount", [] { return double(SLM::GetQuestItem("q", false).amount); }, 0},
      {"GetQuestItem.level", [] { return double(SLM::GetQuestItem("q", true).level); }, 0},
      {"IsQuestCompleted", [] { return double(SLM::IsQuestCompleted(0, false)); }, 0},
      {"GetTime", [] { return double(SLM::GetTime("gift")); }, -1},
      {"GetDay", [] { return double(SLM::GetDay("gift")); }, -1},
      {"GetRaid.count", [] { return double(SLM::GetRaid("boss").count); }, -1},
      {"GetRaid.rewCount", [] { return double(SLM::GetRaid("boss").rewCount); }, -1},
      {"GetRaid.level", [] { return double(SLM::GetRaid("boss").level); }, 0},
      {"GetTutorial()", [] { return double(SLM::GetTutorial()); }, 0},
      {"GetTutorial(name)", [] { return double(SLM::GetTutorial("swipe")); }, 0},
      {"GetHP", [] { return double(SLM::GetHP()); }, -1},
      {"GetPurchaseUnit", [] { return double(SLM::GetPurchaseUnit("sword")); }, 0},
      {"IsUnlocked", [] { return double(SLM::IsUnlocked("door")); }, 0},
      {"GetAutoMerge", [] { return double(SLM::GetAutoMerge()); }, 0},
      {"GetStats.level",
       [] {
         // Both variables start away from the expected 1 and 0, so a GetStats that left its output
         // arguments untouched would fail here and in the next case.
         int l = 0;
         float x = 5;
         SLM::GetStats(l, x);
         return double(l);
       },
       1},
      {"GetStats.xp",
       [] {
         int l = 0;
         float x = 5;
         SLM::GetStats(l, x);
         return double(x);
       },
       0},
      {"GetWave", [] { return double(SLM::GetWave()); }, 0},
      {"GetPurchasable.level", [] { return double(SLM::GetPurchasable(3).level); }, 0},
      {"GetPurchasable.price", [] { return double(SLM::GetPurchasable(3).price); }, -1},
      {"GetLevel", [] { return double(SLM::GetLevel()); }, 0},
      {"GetBuff", [] { return double(SLM::GetBuff("shield")); }, 0},
      {"GetLastInterstitialTime", [] { return double(SLM::GetLastInterstitialTime()); }, 0},
      {"IsRateUsShowed", [] { return double(SLM::IsRateUsShowed()); }, 0},
      {"GetIncrementalLevel(1)", [] { return double(SLM::GetIncrementalLevel(1)); }, 0},
      {"GetRewardIndex(Coins)", [] { return double(SLM::GetRewardIndex(CurrencyTypes::Coins)); },
       0},
      {"GetNextDay has a value", [] { return double(SLM::GetNextDay().has_value()); }, 0},
      {"GetPvpRewardCount", [] { return double(SLM::GetPvpRewardCount()); }, -1},
      {"GetCardWatchedRewardedCount", [] { return double(SLM::GetCardWatchedRewardedCount("D")); },
       0},
  };
  // EXPECT rather than ASSERT, so one wrong default does not hide the ones after it.
  for (const auto& c : cases) EXPECT_EQ(c.value(), c.expected) << c.read;
  // Looked at once after all the reads: a line of any level fails the test, but the failure does
  // not tell which getter logged it.
  EXPECT_TRUE(Log::Captured().empty()) << "an absent key is not a warning";
}

// One stored entry: its key and its typed value.
using Value = std::variant<int32_t, float, std::string>;
struct Entry {
  std::string key;
  Value value;
};

// The entry is there with exactly this type: a read as another type gives the default.
void ExpectEntry(const platform::SettingsStore& s, const Entry& e, const std::string& op) {
  // The lowest int serves as the default because no case stores it. Getting it back from GetInt
  // therefore means the row is not an int.
  const int32_t noInt = std::numeric_limits<int32_t>::min();
  // Presence comes first because a missing row would also return the defaults and so pass the
  // wrong-type probes below. ASSERT leaves only this helper; the calling loop goes on to the next
  // entry.
  ASSERT_TRUE(s.HasKey(e.key)) << op << " writes \"" << e.key << "\"";
  if (const auto* i = std::get_if<int32_t>(&e.value)) {
    EXPECT_EQ(s.GetInt(e.key, noInt), *i) << op << ": " << e.key;
    // Catches a number saved as text: a row holding "7" would come back as "7" here instead of the
    // default.
    EXPECT_EQ(s.GetString(e.key, "none"), "none") << op << ": " << e.key << " is an int";
  } else if (const auto* f = std::get_if<float>(&e.value)) {
    // Exact comparison is right because the float is stored and returned without arithmetic. The
    // default is a value no case writes.
    EXPECT_EQ(s.GetFloat(e.key, -12345.0f), *f) << op << ": " << e.key;
    EXPECT_EQ(s.GetInt(e.key, noInt), noInt) << op << ": " << e.key << " is a float";
  } else {
    // Compares the text itself, so the encoding is fixed as plain decimal digits: 5000000123 must
    // be stored as "5000000123", with no separators or padding.
    EXPECT_EQ(s.GetString(e.key, "none"), std::get<std::string>(e.value)) << op << ": " << e.key;
    EXPECT_EQ(s.GetInt(e.key, noInt), noInt) << op << ": " << e.key << " is a string";
  }
}

// For each setter, checks the raw rows and then the getter. The keys are written out as literals
// on purpose: data already saved is found only under these exact names, so a renamed key has to
// fail here.
TEST_F(SaveLoadManagerTest, EachWriteStoresItsKeyTypeAndEncodingAndReadsBack) {
  struct Case {
    const char* op;
    std::function<void()> write;
    // Rows that must exist after the write. The list is not a full picture of the store: an extra
    // row is noticed only if its key is in untouched.
    std::vector<Entry> entries;
    std::function<std::string()> read;
    // Text, so a getter returning several values can be compared in one go by joining them in a
    // fixed order.
    std::string readBack;
    // Keys that must stay absent, used where two variants of an operation have similar keys. The
    // default lets the other cases leave it out.
    std::vector<std::string> untouched = {};
  };
  // Turns a bool into "1" or "0". Expected floats go through this same call, so the number of
  // decimals std::to_string prints never matters.
  auto S = [](auto v) { return std::to_string(v); };
  const Case cases[] = {
      {"SetStat",
       [] { SLM::SetStat("Power", 7); },
       {{"Stat_Power", 7}},
       [&] { return S(SLM::GetStat("Power")); },
       "7"},
      {"SetCurrency above 2^31",
       [] { SLM::SetCurrency("Coins", 5'000'000'123LL); },
       {{"Currency_Coins", std::string("5000000123")}},
       [&] { return S(SLM::GetCurrency("Coins")); },
       "5000000123"},
      {"SetCurrency negative: stored as given, read as absent (no balance is below 0)",
       [] { SLM::SetCurrency("Coins", -12); },
       {{"Currency_Coins", std::string("-12")}},
       [&] { return S(SLM::GetCurrency("Coins")); },
       "0"},
      {"SetLastPlayedLevel",
       [] { SLM::SetLastPlayedLevel(4); },
       {{"lastPlayedLevel", 4}},
       [&] { return S(SLM::GetLastPlayedLevel()); },
       "4"},
      {"IncreaseFakeLevel on empty",
       [] { SLM::IncreaseFakeLevel(); },
       {{"fakeLevel", 2}},
       [&] { return S(SLM::GetFakeLevel()); },
       "2"},
      {"SetSoundVolume",
       [] { SLM::SetSoundVolume(0.25f); },
       {{"soundVolume", 0.25f}},
       [&] { return S(SLM::GetSoundVolume()); },
       S(0.25f)},
      {"SetHapticState",
       [] { SLM::SetHapticState(0); },
       {{"hapticState", 0}},
       [&] { return S(SLM::GetHapticState()); },
       "0"},
      {"SetCardCounter",
       [] { SLM::SetCardCounter("DeckBoughtCards", 3, 2); },
       {{"DeckBoughtCardscount", 3}, {"DeckBoughtCardslevel", 2}},
       [&] {
         // Count 3 and level 2 join to "32". The values differ, so swapped fields would give "23"
         // and fail.
         auto c = SLM::GetCardCounter("DeckBoughtCards");
         return S(c.count) + S(c.level);
       },
       "32"},
      {"SetQuestItem plain",
       [] { SLM::SetQuestItem("kill", 2.5f, 3, false); },
       {{"_quest_kill_amount", 2.5f}, {"_quest_kill_level", 3}},
       [&] {
         // A plain quest stores both amount and level, and both come back; the daily amount key
         // must not appear.
         auto q = SLM::GetQuestItem("kill", false);
         return S(q.amount) + S(q.level);
       },
       S(2.5f) + "3",
       {"daily_quest_kill_amount"}},
      {"SetQuestItem daily",
       [] { SLM::SetQuestItem("kill", 1.5f, 9, true); },
       {{"daily_quest_kill_amount", 1.5f}},
       [&] {
         // The level 9 passed to the daily write is not kept. The daily read takes its level from
         // the plain key, which this write leaves absent, so the level reads 0.
         auto q = SLM::GetQuestItem("kill", true);
         return S(q.amount) + S(q.level);
       },
       S(1.5f) + "0",
       {"_quest_kill_level", "_quest_kill_amount"}},
      {"SetQuestIsCompleted bonus",
       [] { SLM::SetQuestIsCompleted(4, true, true); },
       {{"bonus_quest_4", 1}},
       [&] { return S(SLM::IsQuestCompleted(4, true)); },
       "1",
       {"quest_4"}},
      {"SetQuestIsCompleted plain",
       [] { SLM::SetQuestIsCompleted(4, true, false); },
       {{"quest_4", 1}},
       [&] { return S(SLM::IsQuestCompleted(4, false)); },
       "1",
       {"bonus_quest_4"}},
      {"SetTime",
       [] { SLM::SetTime(1'700'000'000'123LL, "gift"); },
       {{"_gift_time", std::string("1700000000123")}},
       [&] { return S(SLM::GetTime("gift")); },
       "1700000000123"},
      {"SetDay",
       [] { SLM::SetDay(3, "gift"); },
       {{"_dayCountgift", 3}},
       [&] { return S(SLM::GetDay("gift")); },
       "3"},
      {"SetRaid",
       [] { SLM::SetRaid("boss", 1, 2, 3); },
       {{"bosscountRaid", 1}, {"bossrewcountRaid", 2}, {"bosslevelRaid", 3}},
       [&] {
         // Three different numbers join to "123", so any mix-up among the three keys changes the
         // text.
         auto r = SLM::GetRaid("boss");
         return S(r.count) + S(r.rewCount) + S(r.level);
       },
       "123"},
      {"SetTutorial(int)",
       [] { SLM::SetTutorial(5); },
       {{"_tutorial", 5}},
       [&] { return S(SLM::GetTutorial()); },
       "5"},
      {"SetTutorial(name)",
       [] { SLM::SetTutorial("swipe", true); },
       {{"_tutorialswipe", 1}},
       [&] { return S(SLM::GetTutorial("swipe")); },
       "1"},
      {"SetHP",
       [] { SLM::SetHP(42.5f); },
       {{"_hp", 42.5f}},
       [&] { return S(SLM::GetHP()); },
       S(42.5f)},
      {"SetPurchaseUnit",
       [] { SLM::SetPurchaseUnit("sword", 6); },
       {{"_purchaseUnit_sword", 6}},
       [&] { return S(SLM::GetPurchaseUnit("sword")); },
       "6"},
      {"SetUnlocked",
       [] { SLM::SetUnlocked("door"); },
       {{"is_object_unlocked_door", 1}},
       [&] { return S(SLM::IsUnlocked("door")); },
       "1"},
      {"SetAutoMerge",
       [] { SLM::SetAutoMerge(true); },
       {{"autoMerge", 1}},
       [&] { return S(SLM::GetAutoMerge()); },
       "1"},
      {"SetPlayerStats",
       [] { SLM::SetPlayerStats(7, 12.5f); },
       {{"playerLevel", 7}, {"playerXP", 12.5f}},
       [&] {
         // Starting at 0 keeps an untouched output argument from passing, as 7 and 12.5 are
         // expected.
         int l = 0;
         float x = 0;
         SLM::GetStats(l, x);
         return S(l) + S(x);
       },
       "7" + S(12.5f)},
      {"SetWave", [] { SLM::SetWave(9); }, {{"_wave", 9}}, [&] { return S(SLM::GetWave()); }, "9"},
      {"SetPurchasable",
       [] { SLM::SetPurchasable(12, 3, 3'000'000'000LL); },
       {{"_purchasable_12", 3}, {"_purchasablePrice_12", std::string("3000000000")}},
       [&] {
         // The price 3000000000 is above the largest 32-bit int, 2147483647, which is why it is
         // kept as text while the level is an int row.
         auto p = SLM::GetPurchasable(12);
         return S(p.level) + "/" + S(p.price);
       },
       "3/3000000000"},
      {"SetLevel",
       [] { SLM::SetLevel(8); },
       {{"_level", 8}},
       [&] { return S(SLM::GetLevel()); },
       "8"},
      {"SetBuff",
       [] { SLM::SetBuff("shield", 2); },
       {{"Buff_shield", 2}},
       [&] { return S(SLM::GetBuff("shield")); },
       "2"},
      {"SetLastInterstitialTime",
       [] { SLM::SetLastInterstitialTime(30.5f); },
       {{"lastInterstitialTime", 30.5f}},
       [&] { return S(SLM::GetLastInterstitialTime()); },
       S(30.5f)},
      {"SetRateUsShowed",
       [] { SLM::SetRateUsShowed(); },
       {{"rateUs", 1}},
       [&] { return S(SLM::IsRateUsShowed()); },
       "1"},
      {"IncreaseIncrementalLevel(0)",
       [] { SLM::IncreaseIncrementalLevel(0); },
       {{"incremental1", 1}},
       [&] { return S(SLM::GetIncrementalLevel(0)); },
       "1"},
      {"IncreaseIncrementalLevel(2) twice",
       [] {
         // Two steps from an absent row go 0, 1, 2. The key number is the id plus one, so id 2
         // lands in "incremental3".
         SLM::IncreaseIncrementalLevel(2);
         SLM::IncreaseIncrementalLevel(2);
       },
       {{"incremental3", 2}},
       [&] { return S(SLM::GetIncrementalLevel(2)); },
       "2"},
      {"IncreaseRewardIndex",
       [] { SLM::IncreaseRewardIndex(CurrencyTypes::Coins); },
       {{"CoinsRewardIndex", 1}},
       [&] { return S(SLM::GetRewardIndex(CurrencyTypes::Coins)); },
       "1"},
      {"SetNextDay",
       [] { SLM::SetNextDay(At(2024, 2, 29)); },
       {{"next_day", 29}, {"next_month", 2}, {"next_year", 2024}},
       [&] { return S(SLM::GetNextDay()->time_since_epoch().count()); },
       S(At(2024, 2, 29).time_since_epoch().count())},
      {"SetPvpRewardCount",
       [] { SLM::SetPvpRewardCount(4); },
       {{"pvpRewardCount", 4}},
       [&] { return S(SLM::GetPvpRewardCount()); },
       "4"},
      {"SetCardWatchedRewardedCount",
       [] { SLM::SetCardWatchedRewardedCount("Deck", 2); },
       {{"_watchedRewardedFor_Deck", 2}},
       [&] { return S(SLM::GetCardWatchedRewardedCount("Deck")); },
       "2"},
  };
  for (const auto& c : cases) {
    // Cases reuse keys, so leftovers would mislead later ones. The plain quest case writes
    // "_quest_kill_level", for instance, and the daily case after it requires that key to be
    // absent.
    store.DeleteAll();
    c.write();
    // The raw rows are examined before the getter runs, so what is found was put there by the
    // write alone.
    for (const auto& e : c.entries) ExpectEntry(store, e, c.op);
    for (const auto& k : c.untouched) EXPECT_FALSE(store.HasKey(k)) << c.op << " leaves " << k;
    EXPECT_EQ(c.read(), c.readBack) << c.op;
  }
}

// The texts are spelled out so that a changed constant is noticed. The same words occur inside
// stored keys such as PunchCardLevels and PunchEquippedCards.
TEST_F(SaveLoadManagerTest, CardKeyConstants) {
  EXPECT_EQ(SLM::cardLevels, "CardLevels");
  EXPECT_EQ(SLM::equippedCards, "EquippedCards");
  EXPECT_EQ(SLM::boughtCards, "BoughtCards");
  EXPECT_EQ(SLM::watchedRewardedForCards, "WatchedRewardedForCards");
}

// Fills the store directly, past the setters, to reach values they would not normally leave there,
// and fixes how each getter interprets them. Flags differ: some need exactly 1, while an unlocked
// object only needs its key to exist, whatever it holds.
TEST_F(SaveLoadManagerTest, ReadRulesOfStoredValues) {
  struct Case {
    const char* what;
    // An empty lambda leaves the store bare, which is how the absent case is expressed.
    std::function<void()> stored;
    std::function<bool()> read;
    bool expected;
  };
  const Case cases[] = {
      {"hapticState 1 is on", [&] { store.SetInt("hapticState", 1); }, SLM::GetHapticState, true},
      {"hapticState 0 is off", [&] { store.SetInt("hapticState", 0); }, SLM::GetHapticState, false},
      {"hapticState 2 is off", [&] { store.SetInt("hapticState", 2); }, SLM::GetHapticState, false},
      {"hapticState absent is on", [] {}, SLM::GetHapticState, true},
      {"lastPlayedLevel 0 stays 0", [&] { store.SetInt("lastPlayedLevel", 0); },
       [] { return SLM::GetLastPlayedLevel() == 0; }, true},
      {"unlocked by a stored 0", [&] { store.SetInt("is_object_unlocked_door", 0); },
       [] { return SLM::IsUnlocked("door"); }, true},
      {"unlocked by a stored text", [&] { store.SetString("is_object_unlocked_door", "x"); },
       [] { return SLM::IsUnlocked("door"); }, true},
      {"rateUs 2 is not shown", [&] { store.SetInt("rateUs", 2); }, SLM::IsRateUsShowed, false},
      {"a quest flag of 2 is false", [&] { store.SetInt("quest_1", 2); },
       [] { return SLM::IsQuestCompleted(1, false); }, false},
      {"autoMerge of -1 is false", [&] { store.SetInt("autoMerge", -1); }, SLM::GetAutoMerge,
       false},
      {"the daily quest level comes from the plain key",
       [&] {
         // The two levels differ so the source is visible: 6 can come only from the plain key and
         // 99 only from the daily one. The amount is the opposite, read from the daily key.
         store.SetInt("_quest_kill_level", 6);
         store.SetInt("daily_quest_kill_level", 99);
         store.SetFloat("daily_quest_kill_amount", 4.0f);
       },
       [] {
         auto q = SLM::GetQuestItem("kill", true);
         return q.level == 6 && q.amount == 4.0f;
       },
       true},
      {"fake level counts up from a stored 5", [&] { store.SetInt("fakeLevel", 5); },
       [] {
         // Goes 5, 6, 7, which shows that counting resumes from the stored number and not from the
         // default of 1.
         SLM::IncreaseFakeLevel();
         SLM::IncreaseFakeLevel();
         return SLM::GetFakeLevel() == 7;
       },
       true},
      {"incremental ids outside 0..2 read 0 and never count",
       [&] {
         // With the id-plus-one naming, a missing range check would write "incremental4" for 3 and
         // "incremental0" for -1.
         SLM::IncreaseIncrementalLevel(3);
         SLM::IncreaseIncrementalLevel(-1);
       },
       [&] {
         // Keys 1 and 3 are checked as well because clamping would also be wrong: -1 pulled up to
         // 0 would raise "incremental1", and 3 pulled down to 2 would raise "incremental3".
         return SLM::GetIncrementalLevel(3) == 0 && SLM::GetIncrementalLevel(-1) == 0 &&
                !store.HasKey("incremental0") && !store.HasKey("incremental4") &&
                !store.HasKey("incremental1") && !store.HasKey("incremental3");
       },
       true},
      {"a stored next_day of -1 is no date",
       [&] {
         // Month and year are valid, so the day alone decides that there is no date.
         store.SetInt("next_day", -1);
         store.SetInt("next_month", 5);
         store.SetInt("next_year", 2024);
       },
       [] { return SLM::GetNextDay().has_value(); }, false},
      {"the fake level stops at the largest int instead of wrapping",
       [&] { store.SetInt("fakeLevel", std::numeric_limits<int32_t>::max()); },
       [] {
         // Adding 1 to 2147483647 would overflow a signed int, which is undefined in C++, so the
         // increase has to leave the value as it is.
         SLM::IncreaseFakeLevel();
         return SLM::GetFakeLevel() == std::numeric_limits<int32_t>::max();
       },
       true},
  };
  for (const auto& c : cases) {
    // Needed for the absent cases and for the checks that no key was created, which a row from an
    // earlier case would upset.
    store.DeleteAll();
    c.stored();
    EXPECT_EQ(c.read(), c.expected) << c.what;
  }
}

// Only day, month and year are stored, so a saved time comes back as midnight of its own day.
TEST_F(SaveLoadManagerTest, NextDayDropsTheTimeOfDay) {
  // The last minute of a year is the strictest choice: rounding up instead of down would change
  // day, month and year together.
  SLM::SetNextDay(At(2023, 12, 31, 23, 59));
  // Stops the test before the next line would dereference an empty optional.
  ASSERT_TRUE(SLM::GetNextDay().has_value());
  EXPECT_EQ(*SLM::GetNextDay(), At(2023, 12, 31));
  // Before 1970 the day still counts from midnight, not towards zero.
  SLM::SetNextDay(At(1969, 7, 20, 20, 17));
  // 20 July 1969 is day -165 from the epoch, and 20:17 on it is about -164.15 days. Rounding down
  // gives -165, the right day; cutting towards zero would give -164, which is 21 July.
  EXPECT_EQ(*SLM::GetNextDay(), At(1969, 7, 20));
}

// A value that cannot be used gives the same result as a missing one, but unlike a missing one it
// must leave a warning naming its key.
TEST_F(SaveLoadManagerTest, UnreadableStoredValuesReadAsAbsentWithAWarning) {
  struct Case {
    const char* what;
    std::function<void()> stored;
    std::function<double()> read;
    // The default of an absent item: 0 for a balance, -1 for a time or price, and 0 for a date
    // that has no value. Only the final case expects 1.
    double expected;
    const char* warnedKey;  // nullptr: no warning expected
  };
  const Case cases[] = {
      {"balance with trailing letters", [&] { store.SetString("Currency_Coins", "12abc"); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"empty balance text", [&] { store.SetString("Currency_Coins", ""); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"balance with a space", [&] { store.SetString("Currency_Coins", " 5"); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"balance beyond 64 bits", [&] { store.SetString("Currency_Coins", "99999999999999999999"); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"balance as a float text", [&] { store.SetString("Currency_Coins", "1.5"); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"balance stored as an int entry", [&] { store.SetInt("Currency_Coins", 40); },
       [] { return double(SLM::GetCurrency("Coins")); }, 0, "Currency_Coins"},
      {"time stamp text", [&] { store.SetString("_gift_time", "soon"); },
       [] { return double(SLM::GetTime("gift")); }, -1, "_gift_time"},
      {"purchasable price text", [&] { store.SetString("_purchasablePrice_1", "0x10"); },
       [] { return double(SLM::GetPurchasable(1).price); }, -1, "_purchasablePrice_1"},
      {"31 February",
       [&] {
         // Each number is acceptable alone; only together do they fail, as February 2023 has 28
         // days. So the date has to be checked as a whole, not just part by part.
         store.SetInt("next_day", 31);
         store.SetInt("next_month", 2);
         store.SetInt("next_year", 2023);
       },
       [] { return double(SLM::GetNextDay().has_value()); }, 0, "next_day"},
      {"month 13",
       [&] {
         // The month is at fault, yet the warning is still expected under "next_day", the key that
         // stands for the whole date.
         store.SetInt("next_day", 1);
         store.SetInt("next_month", 13);
         store.SetInt("next_year", 2023);
       },
       [] { return double(SLM::GetNextDay().has_value()); }, 0, "next_day"},
      {"month 257 (would wrap to 1 in a byte)",
       [&] {
         // 257 is 256 + 1, so narrowing it to a byte first would produce 1 January 2023, a
         // perfectly valid date. The range has to be checked on the full int.
         store.SetInt("next_day", 1);
         store.SetInt("next_month", 257);
         store.SetInt("next_year", 2023);
       },
       [] { return double(SLM::GetNextDay().has_value()); }, 0, "next_day"},
      {"a day without month and year", [&] { store.SetInt("next_day", 12); },
       [] { return double(SLM::GetNextDay().has_value()); }, 0, "next_day"},
      {"29 February of a leap year is a date",
       [&] {
         // The counterpart of 31 February: 2024 is a leap year, so the check must not reject every
         // 29 February.
         store.SetInt("next_day", 29);
         store.SetInt("next_month", 2);
         store.SetInt("next_year", 2024);
       },
       [] { return double(SLM::GetNextDay().has_value()); }, 1, nullptr},
  };
  for (const auto& c : cases) {
    store.DeleteAll();
    // Several cases in a row warn about "Currency_Coins". Without this, a warning left by one
    // would satisfy the next even if that one logged nothing.
    Log::ClearCaptured();
    c.stored();
    EXPECT_EQ(c.read(), c.expected) << c.what;
    if (c.warnedKey) {
      // Asks only that a warning mentions the key; further lines are not counted here.
      EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, c.warnedKey)) << c.what;
    } else {
      // Stricter than the branch above: a valid value must leave no line at all, whatever its
      // level.
      EXPECT_TRUE(Log::Captured().empty()) << c.what;
    }
  }
}

}  // namespace
