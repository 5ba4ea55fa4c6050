// Every item the game keeps between launches: one static write/read pair per stored item, each
// going straight to the settings store (nothing cached, no flush asked). The key texts, value
// types, encodings and absent-key defaults are fixed here and are the stored format of the game.
// Called by the stats, the shop, currencies, cards, level flow and audio. The second group of
// operations serves features this game does not have; they keep the facade complete.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "progression/stored_state/currency_types.h"

class SaveLoadManager {
 public:
  /// A calendar date and time; only the date part is stored.
  using DateTime = std::chrono::sys_seconds;

  // Card keys; the card collection appends the first three to the catalogue's name.
  static constexpr std::string_view cardLevels = "CardLevels";
  static constexpr std::string_view equippedCards = "EquippedCards";
  static constexpr std::string_view boughtCards = "BoughtCards";
  static constexpr std::string_view watchedRewardedForCards = "WatchedRewardedForCards";

  struct CardCounter {
    int32_t count = 0;
    int32_t level = 0;
  };
  struct QuestItem {
    float amount = 0.0f;
    int32_t level = 0;
  };
  struct Raid {
    int32_t count = -1;
    int32_t rewCount = -1;
    int32_t level = 0;
  };
  struct Purchasable {
    int32_t level = 0;
    int64_t price = -1;
  };

  // ---- What the game uses ----

  /// "Stat_" + name: the stat's level; 0 when absent.
  static void SetStat(std::string_view name, int32_t level);
  static int32_t GetStat(std::string_view name);
  /// "Currency_" + name: the 64-bit balance as decimal text; 0 when absent or unreadable.
  static void SetCurrency(std::string_view name, int64_t amount);
  static int64_t GetCurrency(std::string_view name);
  /// Build index of the level to open; 1 when absent (a stored 0 stays 0).
  static void SetLastPlayedLevel(int32_t index);
  static int32_t GetLastPlayedLevel();
  /// The level number shown to the player; 1 when absent. Increase stores the current + 1.
  static void IncreaseFakeLevel();
  static int32_t GetFakeLevel();
  /// Moving on: raises the shown level and stores the build index to open, in one commit, so a
  /// kill never leaves the two apart.
  static void MoveOnToLevel(int32_t index);
  /// Master volume, 0–1; 1 when absent.
  static void SetSoundVolume(float volume);
  static float GetSoundVolume();
  /// Stored as given; reads true only for a stored 1, and true when absent.
  static void SetHapticState(int32_t state);
  static bool GetHapticState();
  /// key + "count" and key + "level"; 0 and 0 when absent.
  static void SetCardCounter(std::string_view key, int32_t count, int32_t level);
  static CardCounter GetCardCounter(std::string_view key);

  // ---- Features this game does not have ----

  static void SetQuestItem(std::string_view name, float amount, int32_t level, bool isDaily);
  /// The amount from the daily or plain key; the level always from the plain key.
  static QuestItem GetQuestItem(std::string_view name, bool isDaily);
  static void SetQuestIsCompleted(int32_t index, bool isCompleted, bool isBonus);
  static bool IsQuestCompleted(int32_t index, bool isBonus);
  /// "_" + key + "_time" as decimal text; -1 when absent or unreadable.
  static void SetTime(int64_t time, std::string_view key);
  static int64_t GetTime(std::string_view key);
  static void SetDay(int32_t day, std::string_view key);
  static int32_t GetDay(std::string_view key);
  static void SetRaid(std::string_view key, int32_t count, int32_t rewCount, int32_t level);
  static Raid GetRaid(std::string_view key);
  static void SetTutorial(int32_t tut);
  static int32_t GetTutorial();
  static void SetTutorial(std::string_view name, bool value);
  static bool GetTutorial(std::string_view name);
  static void SetHP(float hp);
  static float GetHP();
  static void SetPurchaseUnit(std::string_view key, int32_t value);
  static int32_t GetPurchaseUnit(std::string_view key);
  /// Stores 1; the read is true whenever the key exists, whatever it holds.
  static void SetUnlocked(std::string_view key);
  static bool IsUnlocked(std::string_view key);
  static void SetAutoMerge(bool value);
  static bool GetAutoMerge();
  static void SetPlayerStats(int32_t level, float xp);
  /// Level 1 and xp 0 when absent.
  static void GetStats(int32_t& level, float& xp);
  static void SetWave(int32_t wave);
  static int32_t GetWave();
  static void SetPurchasable(int32_t id, int32_t level, int64_t price);
  static Purchasable GetPurchasable(int32_t id);
  static void SetLevel(int32_t value);
  static int32_t GetLevel();
  static void SetBuff(std::string_view name, int32_t level);
  static int32_t GetBuff(std::string_view name);
  static void SetLastInterstitialTime(float time);
  static float GetLastInterstitialTime();
  static void SetRateUsShowed();
  static bool IsRateUsShowed();
  /// Ids 0, 1 and 2 only; any other id reads 0 and is never increased.
  static void IncreaseIncrementalLevel(int32_t id);
  static int32_t GetIncrementalLevel(int32_t id);
  static int32_t GetRewardIndex(CurrencyTypes currencyType);
  static void IncreaseRewardIndex(CurrencyTypes currencyType);
  /// Stores the date's day, month and year; the time of day is dropped.
  static void SetNextDay(DateTime date);
  /// That date at midnight; nullopt when no day is stored or the stored parts form no date.
  static std::optional<DateTime> GetNextDay();
  static void SetPvpRewardCount(int32_t count);
  static int32_t GetPvpRewardCount();
  static void SetCardWatchedRewardedCount(std::string_view key, int32_t count);
  static int32_t GetCardWatchedRewardedCount(std::string_view key);
};
