// Fuzz target: the stored values SaveLoadManager and the stored lists read back, over an
// in-memory store. Each input line stores one value: its first byte picks the slot, the rest is
// the stored text (or, for int and float slots, a number when it reads as one). Every read must
// give a value or the default, and what was read must survive being saved and read again.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_world.h"
#include "platform/services/float_text.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/serialized_list.h"
#include "progression/stored_state/stored_text.h"

namespace {

using platform::FloatText;
using Velka::Helpers::SerializedList;

// A stored record with a member of each plain kind.
struct Inner {
  // Nested inside Unit, so a stored list element also carries a record within a record.
  int32_t level = 0;
  std::vector<std::string> tags;
  void Describe(platform::Fields& f) {
    f.Field("level", level);
    f.Field("tags", tags);
  }
  bool operator==(const Inner&) const = default;
};

struct Unit {
  int32_t id = 0;
  int64_t big = 0;
  float weight = 0.0f;
  bool on = false;
  std::string name;
  CurrencyTypes currency = CurrencyTypes::Coins;
  std::vector<int32_t> counts;
  Inner inner;
  void Describe(platform::Fields& f) {
    f.Field("id", id);
    f.Field("big", big);
    f.Field("weight", weight);
    f.Field("on", on);
    f.Field("name", name);
    f.Field("currency", currency);
    f.Field("counts", counts);
    f.Field("inner", inner);
  }
  // Memberwise equality lets ListSurvivesASave compare whole lists of records; a new member joins
  // the comparison by itself but needs its own line in Describe to be stored.
  bool operator==(const Unit&) const = default;
};

void StoreInt(std::string_view key, std::string_view text) {
  auto& store = FuzzWorld::Get().store();
  // A value that parses is stored under the int type, so the line "d7" puts the int 7 under
  // next_day.
  if (const auto value = FloatText::ParseInt32(text)) {
    store.SetInt(key, *value);
  } else {
    store.SetString(key, text);  // stored as another type: reads give the default
  }
}

void StoreFloat(std::string_view key, std::string_view text) {
  auto& store = FuzzWorld::Get().store();
  if (const auto value = FloatText::ParseFloat(text)) {
    store.SetFloat(key, *value);
  } else {
    // Text that is no float stays a string, so the float readers also meet a value of the wrong
    // type.
    store.SetString(key, text);
  }
}

void StoreLine(std::string_view line) {
  // Reading line[0] needs at least one byte, so blank lines stop here.
  if (line.empty()) return;
  auto& store = FuzzWorld::Get().store();
  const std::string_view value = line.substr(1);
  switch (line[0]) {
    case 'c':
      store.SetString("Currency_Coins", value);
      break;
    case 'C':
      // Shares its key with 'c', so the balance can be met both as text and as an int.
      StoreInt("Currency_Coins", value);
      break;
    case 't':
      store.SetString("_daily_time", value);
      break;
    case 'p':
      // The 3 is the id that ReadEverything passes to GetPurchasable.
      store.SetString("_purchasablePrice_3", value);
      break;
    case 'P':
      store.SetString("highScore", value);
      break;
    case 'd':
      StoreInt("next_day", value);
      break;
    case 'm':
      StoreInt("next_month", value);
      break;
    case 'y':
      StoreInt("next_year", value);
      break;
    case 'f':
      StoreFloat("soundVolume", value);
      break;
    case 'x':
      StoreFloat("playerXP", value);
      break;
    case 'l':
      store.SetString("DeckEquippedCards", value);
      break;
    case 'u':
      store.SetString("DeckCardLevels", value);
      break;
    case 'w':
      store.SetString("weights", value);
      break;
    case 's':
      store.SetString("names", value);
      break;
    default:
      break;
  }
}

template <class T>
void ListSurvivesASave(std::string_view key) {
  SerializedList<T> loaded;
  loaded.Load(key);
  // The copy goes under a second key, so the fuzzed text under the first stays as it was stored.
  const std::string again = std::string(key) + "_again";
  loaded.Save(again);
  SerializedList<T> back;
  back.Load(again);
  // Compares the two loaded lists and not the stored texts, so a save may write the same values in
  // another form.
  FuzzWorld::Check(back.list == loaded.list, "a stored list changed through a save");
}

void ReadEverything() {
  // With nothing usable stored this is the default, which then has to survive the save like any
  // other balance.
  const int64_t coins = SaveLoadManager::GetCurrency("Coins");
  SaveLoadManager::SetCurrency("Coins", coins);
  FuzzWorld::Check(SaveLoadManager::GetCurrency("Coins") == coins, "a balance changed");

  const int64_t time = SaveLoadManager::GetTime("daily");
  SaveLoadManager::SetTime(time, "daily");
  FuzzWorld::Check(SaveLoadManager::GetTime("daily") == time, "a time stamp changed");
  (void)SaveLoadManager::GetPurchasable(3);

  // An absent date skips the round trip. A present one is compared as an optional, so a second
  // read that comes back empty also fails the check.
  if (const auto day = SaveLoadManager::GetNextDay()) {
    SaveLoadManager::SetNextDay(*day);
    FuzzWorld::Check(SaveLoadManager::GetNextDay() == day, "a stored date changed");
  }
  if (const auto point = StoredText::GetPoint("highScore")) {
    StoredText::SetPoint("highScore", *point);
    FuzzWorld::Check(StoredText::GetPoint("highScore") == point, "a stored point changed");
  }

  (void)SaveLoadManager::GetSoundVolume();
  // Both variables are filled through the call and not compared; this read only has to finish.
  int32_t level = 0;
  float xp = 0.0f;
  SaveLoadManager::GetStats(level, xp);

  ListSurvivesASave<int32_t>("DeckEquippedCards");
  // Unit takes the list code through numbers, a flag, text, an enum, a nested list and a nested
  // record.
  ListSurvivesASave<Unit>("DeckCardLevels");
  ListSurvivesASave<float>("weights");
  ListSurvivesASave<std::string>("names");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Asks for the world before libFuzzer sends its first input.
  FuzzWorld::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Many inputs run in one process, so values left by the previous one must go first or a failure
  // would not repeat from its input alone.
  FuzzWorld::Get().store().DeleteAll();
  std::string_view text = InputText(data, size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    StoreLine(text.substr(0, end));
    // The last line may lack a newline. Then end is npos, and end + 1 would wrap to 0 and hand
    // back the same text forever, so the view is emptied instead.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  ReadEverything();
  return 0;
}
