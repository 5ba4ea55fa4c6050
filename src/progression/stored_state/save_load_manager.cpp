// The stored items: key texts, types and defaults.
#include "progression/stored_state/save_load_manager.h"

#include <limits>
#include <string>

#include "platform/services/float_text.h"
#include "platform/store/settings_store.h"
#include "progression/stored_state/stored_range.h"
#include "progression/stored_state/stored_text.h"

namespace {

platform::SettingsStore& Store() { return platform::SettingsStore::Current(); }

// Joins the parts with no separator, so a prefix or suffix must bring its own underscore:
// "_quest_", "kill" and "_amount" give "_quest_kill_amount". These texts are the stored format, so
// changing one orphans the values players already have.
std::string Key(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string key;
  key.reserve(a.size() + b.size() + c.size());
  key.append(a).append(b).append(c);
  return key;
}

void SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
// Only a stored 1 is true; an absent key and other numbers read as false. An item that must
// default to true can't use this, which is why GetHapticState reads its key another way.
bool GetBool(std::string_view key) { return Store().GetInt(key, 0) == 1; }

// Counters count up without limit; a stored maximum stays there instead of overflowing.
int32_t OneMore(int32_t value) {
  // Adding 1 to the largest int32_t would be signed overflow, which is undefined behaviour in C++.
  return value == std::numeric_limits<int32_t>::max() ? value : value + 1;
}

// Ids 0..2 select "incremental1".."incremental3"; other ids have no key.
std::optional<std::string> IncrementalKey(int32_t id) {
  if (id < 0 || id > 2) return std::nullopt;
  return "incremental" + std::to_string(id + 1);
}

}  // namespace

void SaveLoadManager::SetStat(std::string_view name, int32_t level) {
  Store().SetInt(Key("Stat_", name), level);
}
// A negative level is not raised to the lower bound but replaced by the absent value, which here
// is also 0, and a warning is logged.
int32_t SaveLoadManager::GetStat(std::string_view name) {
  // The top is the stat table's; the stat clamps to it.
  return StoredRange::IntIn(Key("Stat_", name), 0, std::numeric_limits<int32_t>::max(), 0);
}

void SaveLoadManager::SetCurrency(std::string_view name, int64_t amount) {
  StoredText::SetInt64(Key("Currency_", name), amount);
}
int64_t SaveLoadManager::GetCurrency(std::string_view name) {
  const std::string key = Key("Currency_", name);
  // The default is passed as text because the balance is stored as text. A negative balance such
  // as -5 is reported and read as 0; the read leaves the stored entry as it is.
  const int64_t balance = StoredText::GetInt64(key, "0");
  if (balance >= 0) return balance;
  // Spending never goes below zero; a negative balance is not the game's.
  StoredRange::WarnOutOfRange(key, std::to_string(balance), "0 or more");
  return 0;
}

void SaveLoadManager::SetLastPlayedLevel(int32_t index) {
  Store().SetInt("lastPlayedLevel", index);
}
int32_t SaveLoadManager::GetLastPlayedLevel() {
  // The level flow checks the index against the build list, which it knows.
  return StoredRange::Int("lastPlayedLevel").value_or(1);
}

// The increase starts from the checked read, so an absent level reads as 1 and the first increase
// stores 2. A damaged value such as -4 also reads as 1 and is replaced by 2.
void SaveLoadManager::IncreaseFakeLevel() { Store().SetInt("fakeLevel", OneMore(GetFakeLevel())); }
int32_t SaveLoadManager::GetFakeLevel() {
  return StoredRange::IntIn("fakeLevel", 1, std::numeric_limits<int32_t>::max(), 1);
}

void SaveLoadManager::MoveOnToLevel(int32_t index) {
  // Both setters write through the same store, so their writes fall into this one commit. A call
  // moved out of the lambda would be committed on its own.
  Store().WriteTogether([index] {
    IncreaseFakeLevel();
    SetLastPlayedLevel(index);
  });
}

void SaveLoadManager::SetSoundVolume(float volume) { Store().SetFloat("soundVolume", volume); }
// The setter stores the volume as given, so the range is enforced here. A value outside it is not
// clamped to the nearest end: both 1.2 and -0.5 read as full volume, with a warning.
float SaveLoadManager::GetSoundVolume() {
  const std::optional<float> v = StoredRange::Float("soundVolume");
  if (!v) return 1.0f;
  if (*v >= 0.0f && *v <= 1.0f) return *v;  // false for NaN too
  StoredRange::WarnOutOfRange("soundVolume", platform::FloatText::Format(*v), "0 to 1");
  return 1.0f;
}

void SaveLoadManager::SetHapticState(int32_t state) { Store().SetInt("hapticState", state); }
// An absent key or a row of another kind becomes 1 and so reads as on, while a stored 0 or 2 reads
// as off.
bool SaveLoadManager::GetHapticState() { return StoredRange::Int("hapticState").value_or(1) == 1; }

void SaveLoadManager::SetCardCounter(std::string_view key, int32_t count, int32_t level) {
  Store().WriteTogether([&] {
    Store().SetInt(Key(key, "count"), count);
    Store().SetInt(Key(key, "level"), level);
  });
}
SaveLoadManager::CardCounter SaveLoadManager::GetCardCounter(std::string_view key) {
  // The top pack level is the collection's table; the collection clamps to it.
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  // The two numbers are checked separately, so a bad one does not discard the other: a stored
  // count of -3 with level 4 reads as {0, 4}.
  return {StoredRange::IntIn(Key(key, "count"), 0, kAny, 0),
          StoredRange::IntIn(Key(key, "level"), 0, kAny, 0)};
}

void SaveLoadManager::SetQuestItem(std::string_view name, float amount, int32_t level,
                                   bool isDaily) {
  // A daily quest stores its amount alone; `level` is ignored on this path.
  if (isDaily) {
    Store().SetFloat(Key("daily_quest_", name, "_amount"), amount);
    return;
  }
  Store().SetFloat(Key("_quest_", name, "_amount"), amount);
  Store().SetInt(Key("_quest_", name, "_level"), level);
}
SaveLoadManager::QuestItem SaveLoadManager::GetQuestItem(std::string_view name, bool isDaily) {
  const std::string amountKey = Key(isDaily ? "daily_quest_" : "_quest_", name, "_amount");
  // Daily and plain quests of one name share the level. After a plain write of amount 5, level 2
  // and a daily write of amount 3, level 9, the daily read gives {3, 2}.
  return {Store().GetFloat(amountKey, 0.0f), Store().GetInt(Key("_quest_", name, "_level"), 0)};
}

void SaveLoadManager::SetQuestIsCompleted(int32_t index, bool isCompleted, bool isBonus) {
  SetBool(Key(isBonus ? "bonus_quest_" : "quest_", std::to_string(index)), isCompleted);
}
bool SaveLoadManager::IsQuestCompleted(int32_t index, bool isBonus) {
  return GetBool(Key(isBonus ? "bonus_quest_" : "quest_", std::to_string(index)));
}

void SaveLoadManager::SetTime(int64_t time, std::string_view key) {
  StoredText::SetInt64(Key("_", key, "_time"), time);
}
int64_t SaveLoadManager::GetTime(std::string_view key) {
  // The fallback is text that parses to -1, so a stored time of -1 can't be told from an absent
  // one.
  return StoredText::GetInt64(Key("_", key, "_time"), "-1");
}

void SaveLoadManager::SetDay(int32_t day, std::string_view key) {
  Store().SetInt(Key("_dayCount", key), day);
}
int32_t SaveLoadManager::GetDay(std::string_view key) {
  // The -1 default keeps a day that was never stored apart from a stored day 0.
  return Store().GetInt(Key("_dayCount", key), -1);
}

void SaveLoadManager::SetRaid(std::string_view key, int32_t count, int32_t rewCount,
                              int32_t level) {
  Store().SetInt(Key(key, "countRaid"), count);
  Store().SetInt(Key(key, "rewcountRaid"), rewCount);
  Store().SetInt(Key(key, "levelRaid"), level);
}
SaveLoadManager::Raid SaveLoadManager::GetRaid(std::string_view key) {
  // Both counts default to -1, so a raid never stored differs from one stored with zero counts.
  // The level has no such marker: 0 may mean either.
  return {Store().GetInt(Key(key, "countRaid"), -1), Store().GetInt(Key(key, "rewcountRaid"), -1),
          Store().GetInt(Key(key, "levelRaid"), 0)};
}

void SaveLoadManager::SetTutorial(int32_t tut) { Store().SetInt("_tutorial", tut); }
int32_t SaveLoadManager::GetTutorial() { return Store().GetInt("_tutorial", 0); }
// Both overloads use the "_tutorial" prefix; the appended name is what keeps a flag apart from the
// number stored under the bare key.
void SaveLoadManager::SetTutorial(std::string_view name, bool value) {
  SetBool(Key("_tutorial", name), value);
}
bool SaveLoadManager::GetTutorial(std::string_view name) { return GetBool(Key("_tutorial", name)); }

void SaveLoadManager::SetHP(float hp) { Store().SetFloat("_hp", hp); }
// A stored 0 stays distinct from no stored value, which reads as -1.
float SaveLoadManager::GetHP() { return Store().GetFloat("_hp", -1.0f); }

void SaveLoadManager::SetPurchaseUnit(std::string_view key, int32_t value) {
  Store().SetInt(Key("_purchaseUnit_", key), value);
}
int32_t SaveLoadManager::GetPurchaseUnit(std::string_view key) {
  return Store().GetInt(Key("_purchaseUnit_", key), 0);
}

void SaveLoadManager::SetUnlocked(std::string_view key) {
  Store().SetInt(Key("is_object_unlocked_", key), 1);
}
bool SaveLoadManager::IsUnlocked(std::string_view key) {
  // Only the key's presence counts, so writing 0 to it would not lock the object again.
  return Store().HasKey(Key("is_object_unlocked_", key));
}

void SaveLoadManager::SetAutoMerge(bool value) { SetBool("autoMerge", value); }
bool SaveLoadManager::GetAutoMerge() { return GetBool("autoMerge"); }

void SaveLoadManager::SetPlayerStats(int32_t level, float xp) {
  Store().SetInt("playerLevel", level);
  Store().SetFloat("playerXP", xp);
}
// Both arguments are overwritten even when nothing is stored, so values the caller put there
// beforehand are lost.
void SaveLoadManager::GetStats(int32_t& level, float& xp) {
  level = Store().GetInt("playerLevel", 1);
  xp = Store().GetFloat("playerXP", 0.0f);
}

void SaveLoadManager::SetWave(int32_t wave) { Store().SetInt("_wave", wave); }
int32_t SaveLoadManager::GetWave() { return Store().GetInt("_wave", 0); }

void SaveLoadManager::SetPurchasable(int32_t id, int32_t level, int64_t price) {
  Store().SetInt(Key("_purchasable_", std::to_string(id)), level);
  StoredText::SetInt64(Key("_purchasablePrice_", std::to_string(id)), price);
}
// The level is an integer row and the 64-bit price a text row: id 7 uses "_purchasable_7" and
// "_purchasablePrice_7". A price of -1 means none was stored.
SaveLoadManager::Purchasable SaveLoadManager::GetPurchasable(int32_t id) {
  return {Store().GetInt(Key("_purchasable_", std::to_string(id)), 0),
          StoredText::GetInt64(Key("_purchasablePrice_", std::to_string(id)), "-1")};
}

void SaveLoadManager::SetLevel(int32_t value) { Store().SetInt("_level", value); }
int32_t SaveLoadManager::GetLevel() { return Store().GetInt("_level", 0); }

void SaveLoadManager::SetBuff(std::string_view name, int32_t level) {
  Store().SetInt(Key("Buff_", name), level);
}
int32_t SaveLoadManager::GetBuff(std::string_view name) {
  return Store().GetInt(Key("Buff_", name), 0);
}

void SaveLoadManager::SetLastInterstitialTime(float time) {
  Store().SetFloat("lastInterstitialTime", time);
}
float SaveLoadManager::GetLastInterstitialTime() {
  return Store().GetFloat("lastInterstitialTime", 0.0f);
}

void SaveLoadManager::SetRateUsShowed() { Store().SetInt("rateUs", 1); }
bool SaveLoadManager::IsRateUsShowed() { return Store().GetInt("rateUs", 0) == 1; }

void SaveLoadManager::IncreaseIncrementalLevel(int32_t id) {
  // An id without a key makes this a no-op. For id 0, the first increase reads 0 and stores 1
  // under "incremental1".
  if (auto key = IncrementalKey(id)) Store().SetInt(*key, OneMore(GetIncrementalLevel(id)));
}
int32_t SaveLoadManager::GetIncrementalLevel(int32_t id) {
  auto key = IncrementalKey(id);
  return key ? Store().GetInt(*key, 0) : 0;
}

int32_t SaveLoadManager::GetRewardIndex(CurrencyTypes currencyType) {
  // The enum's text is part of the key, "CoinsRewardIndex" for Coins, so renaming it in PL_ENUM
  // would lose the stored index.
  return Store().GetInt(Key(StoredText::EnumName(currencyType), "RewardIndex"), 0);
}
void SaveLoadManager::IncreaseRewardIndex(CurrencyTypes currencyType) {
  Store().SetInt(Key(StoredText::EnumName(currencyType), "RewardIndex"),
                 OneMore(GetRewardIndex(currencyType)));
}

void SaveLoadManager::SetNextDay(DateTime date) {
  // floor rounds towards the past, so times before 1970 keep their own date, where a truncating
  // cast would give the following day. For 5 March 2024, 17:30, the parts stored are 5, 3 and
  // 2024.
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(date)};
  Store().SetInt("next_day", static_cast<int32_t>(static_cast<unsigned>(ymd.day())));
  Store().SetInt("next_month", static_cast<int32_t>(static_cast<unsigned>(ymd.month())));
  Store().SetInt("next_year", static_cast<int32_t>(ymd.year()));
}
std::optional<SaveLoadManager::DateTime> SaveLoadManager::GetNextDay() {
  using namespace std::chrono;
  const int32_t d = Store().GetInt("next_day", -1);
  const int32_t m = Store().GetInt("next_month", 0);
  const int32_t y = Store().GetInt("next_year", 0);
  // The day alone marks absence. If a day is stored without its month, the month reads as 0 and
  // fails the range check below, which is reported as unreadable.
  if (d == -1) return std::nullopt;
  // Range-check before building: chrono's day and month keep only the low bits of what they get.
  const bool inRange = d >= 1 && d <= 31 && m >= 1 && m <= 12 &&
                       y >= static_cast<int>(year::min()) && y <= static_cast<int>(year::max());
  // The empty date is a placeholder for parts that failed the check; the next test rejects it
  // through inRange before it can be used.
  const year_month_day ymd =
      inRange ? year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}
              : year_month_day{};
  // ok() catches parts that are each in range but form no date, such as 30 February.
  if (!inRange || !ymd.ok()) {
    StoredText::WarnUnreadable(
        "next_day", std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d),
        "a calendar date");
    return std::nullopt;
  }
  // sys_days counts whole days, so widening it to seconds gives midnight.
  return DateTime{sys_days{ymd}};
}

void SaveLoadManager::SetPvpRewardCount(int32_t count) { Store().SetInt("pvpRewardCount", count); }
int32_t SaveLoadManager::GetPvpRewardCount() { return Store().GetInt("pvpRewardCount", -1); }

void SaveLoadManager::SetCardWatchedRewardedCount(std::string_view key, int32_t count) {
  Store().SetInt(Key("_watchedRewardedFor_", key), count);
}
int32_t SaveLoadManager::GetCardWatchedRewardedCount(std::string_view key) {
  return Store().GetInt(Key("_watchedRewardedFor_", key), 0);
}
