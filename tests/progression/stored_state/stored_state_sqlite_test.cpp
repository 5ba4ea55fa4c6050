// One round trip through the SQLite store: a balance above 2^31 and a card list survive closing
// and reopening the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlite/sqlite_store.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/serialized_list.h"
#include "save_unit.h"
#include "support/scratch_dir.h"

namespace {

using stored_state_test::SaveUnit;

// A first store object writes through the manager and the list, and a second one on the same file
// reads back, so the values can come from nowhere but the file. In each block the store is made
// current before use and unset before it is destroyed, which keeps the global pointer from
// dangling.
TEST(StoredStateSqliteTest, BalanceAndCardListSurviveAReopen) {
  const testing_support::ScratchDir dir("stored_state");
  const auto file = dir.path() / "settings.db";
  // 2147483648 + 12345 = 2147495993, the text expected in the store below.
  const int64_t balance = (int64_t{1} << 31) + 12345;  // beyond a 32-bit int
  const std::vector<SaveUnit> cards{{0, 3, 1}, {1, 0, 0}, {2, 250, 12}};

  {
    platform::SqliteStore store(file);
    platform::SettingsStore::SetCurrent(&store);
    SaveLoadManager::SetCurrency("Coins", balance);
    Velka::Helpers::SerializedList<SaveUnit>(cards).Save("DeckCardLevels");
    platform::SettingsStore::SetCurrent(nullptr);
  }
  {
    platform::SqliteStore store(file);
    platform::SettingsStore::SetCurrent(&store);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), balance);
    EXPECT_EQ(store.GetString("Currency_Coins"), "2147495993");
    Velka::Helpers::SerializedList<SaveUnit> back;
    back.Load("DeckCardLevels");
    EXPECT_EQ(back.list, cards);
    platform::SettingsStore::SetCurrent(nullptr);
  }
}

}  // namespace
